// The plain page's behaviour: a click on the button moves it; each tick moves it and fills
// the area, as the game's rules do, with nothing of the game in between.
const target = document.getElementById('target');
const area = document.getElementById('area').getContext('2d');
const jump = () => {
  target.style.left = Math.floor(Math.random() * 500) + 'px';
  target.style.top = Math.floor(Math.random() * 500) + 'px';
};
target.addEventListener('click', jump);
const interval = Number(new URLSearchParams(location.search).get('interval'));
if (interval > 0) {
  setInterval(() => {
    jump();
    area.fillStyle = '#800080';
    area.fillRect(0, 0, 690, 544);
  }, interval);
}
