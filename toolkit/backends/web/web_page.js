// The page's side of the web backend: windows, controls, canvas, timers and the error report,
// built from the page's own elements. The C++ side calls AimclickPage; the page calls back
// through the program's exported aimclick_* functions. Every text is set as text, never as
// markup.
var AimclickPage = (() => {
  const FONT = '12px "Aimclick Sans", sans-serif';
  // How much of a window's title bar stays on the page, to drag it back by.
  const GRIP = 40;
  // A new score is said at most this often: the box changes with every hit and every tick,
  // faster than a screen reader can say it, and its polite announcements would queue up and
  // fall ever further behind the game. The latest score is always said in the end.
  const SAY_SCORE_EVERY_MS = 5000;
  const forms = new Map();
  const countdowns = new Map();
  let nextForm = 1;
  let report = null;
  let ended = false;
  let started = false;

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
  }

  // What each part of a window, of the report and of the end notice is to a screen reader,
  // in one place, so that markup made beforehand for the same parts can carry the same. (How
  // a finger acts on them, touch-action, is the style's: web_page.css.)
  const MARKUP = {
    // A <section> with a name: a region of the page, named by its caption.
    window: (caption) => ({'aria-label': caption}),
    closeBox: () => ({'aria-label': 'Close'}),
    icon: () => ({alt: ''}),
    // The controls drawn on it have texts of their own elements (labelText).
    surface: () => ({'aria-hidden': 'true'}),
    // A native control's name is its caption, or where the page names the control (an
    // element of id NAME-name) that; the page may describe it too (NAME-description).
    native: (name) => {
      const markup = {};
      const named = document.getElementById(name + '-name');
      if (named) markup['aria-label'] = named.textContent;
      if (document.getElementById(name + '-description')) {
        markup['aria-describedby'] = name + '-description';
      }
      return markup;
    },
    // A label's caption as text where the label shows; a new caption is said when the
    // reader is free.
    labelText: () => ({'aria-live': 'polite', 'aria-atomic': 'true'}),
    // Where a box's new text from the program is said (SAY_SCORE_EVERY_MS).
    announcer: () => ({role: 'status', 'aria-atomic': 'true'}),
    report: () => ({role: 'alertdialog', 'aria-labelledby': 'tk-report-title',
                    'aria-describedby': 'tk-report-text'}),
    reportIcon: () => ({'aria-hidden': 'true'}),
    ended: () => ({role: 'alert'}),
  };

  function markUp(made, part, detail) {
    const markup = MARKUP[part](detail);
    for (const name of Object.keys(markup)) made.setAttribute(name, markup[name]);
    return made;
  }

  function desktop() {
    return document.getElementById('desktop') || document.body;
  }

  // --- Adopting the window that the page drew before the program ran (made at build time
  // from the stored layout). The backend builds nothing it finds there and sets every
  // attribute either way, so an adopted window ends up as a built one.

  // The first pre-drawn window not yet adopted, or null.
  function adoptWindow() {
    const found = document.querySelector('.tk-window.tk-predrawn');
    if (found) {
      found.classList.remove('tk-predrawn');
      found.removeAttribute('id');  // its style rules only stood in for the program's places
    }
    return found;
  }

  // The child of `parent` of that tag and class, or a new one appended to it.
  function part(parent, tag, className) {
    return (parent && [...parent.children].find(
        (child) => child.localName === tag && child.classList.contains(className))) ||
        element(tag, className, parent);
  }

  // The `index`th pre-drawn native of `form`'s client area, if it was pre-drawn as `tag`.
  function adoptNative(form, index, tag) {
    const found = form.client.querySelectorAll(':scope > .tk-native')[index];
    if (!found || found.localName !== tag) return element(tag, 'tk-native', form.client);
    found.removeAttribute('id');
    return found;
  }

  // The pre-drawn window takes no input until the program shows it: the program acts on
  // presses at the moment they are made, so none is kept to be applied later.
  function wake(form) {
    form.window.inert = false;
  }

  // Once the program's window has been on screen for a frame, work that can wait may start
  // (the service worker's copying of the site, in offline.js).
  function announceShown() {
    requestAnimationFrame(() => setTimeout(() => window.dispatchEvent(new Event('aimclick-shown'))));
  }

  function colour(rgb, fallback) {
    return rgb < 0 ? fallback : '#' + rgb.toString(16).padStart(6, '0');
  }

  // A copy of `text` as UTF-8 on the program's heap, for the caller to free; 0 without the
  // memory for it.
  function heapText(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    if (at !== 0) stringToUTF8(text, at, size);
    return at;
  }

  // Runs a call into the program with `text` as UTF-8 on its heap; without the memory for it,
  // the call is not made.
  function withText(text, call) {
    const at = heapText(text);
    if (at === 0) return undefined;
    try {
      return call(at);
    } finally {
      _free(at);
    }
  }

  // The window's place: the form's corner, pulled back so that the title bar stays in view.
  function placeWindow(form) {
    const area = desktop().getBoundingClientRect();
    const box = form.window.getBoundingClientRect();
    const left = Math.max(0, Math.min(form.left, Math.max(0, area.width - box.width)));
    const top = Math.max(0, Math.min(form.top, Math.max(0, area.height - box.height)));
    form.window.style.left = left + 'px';
    form.window.style.top = top + 'px';
  }

  // Where the window's corner lies on the page, in the page's pixels.
  function cornerOf(form) {
    const area = desktop().getBoundingClientRect();
    const box = form.window.getBoundingClientRect();
    return {left: box.left - area.left, top: box.top - area.top};
  }

  // A window's corner at (left, top) of the page, moved back as far as needed for GRIP pixels
  // of its title bar to stay on it. (A scaled window's own lengths are scaled too.)
  function keepOnPage(form, left, top) {
    const area = desktop().getBoundingClientRect();
    const within = (at, size) => Math.max(0, Math.min(at, size - GRIP));
    form.window.style.left = within(left, area.width) / form.zoom + 'px';
    form.window.style.top = within(top, area.height) / form.zoom + 'px';
  }

  // The frame around the client area: the title bar and the edges, in the window's own
  // pixels. (Taken from the style across: a title bar wider than the client area widens the
  // window.)
  function frameOf(form) {
    const style = getComputedStyle(form.window);
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    return {width: across, height: form.window.offsetHeight - form.client.offsetHeight};
  }

  // The window laid out `zoom` times its size, all of it alike: the form keeps its own pixels,
  // and the canvas takes the screen's. (Laid out, not transformed: a transformed canvas is
  // resampled, and a part of it painted again shows seams at its edges.)
  function zoomWindow(form, zoom) {
    const corner = cornerOf(form);
    form.zoom = zoom;
    form.window.style.zoom = zoom === 1 ? '' : String(zoom);
    keepOnPage(form, corner.left, corner.top);
    fitCanvas(form);
  }

  // How far a window filling the page must be scaled down for everything its controls cover
  // to stay in view: 1 where the page holds it all.
  function fitZoom(form, area = desktop().getBoundingClientRect(), frame = frameOf(form)) {
    const zoom = Math.min(1, area.width / (form.extent.width + frame.width),
                          area.height / (form.extent.height + frame.height));
    // A shade smaller, so that rounding never makes the window larger than the page (which a
    // phone's browser would then zoom out to show).
    return zoom === 1 ? 1 : Math.floor(zoom * 10000) / 10000;
  }

  // The window fills the page, scaled down (fitZoom) where the page is too small for it.
  function fillPage(form) {
    const area = desktop().getBoundingClientRect();
    const frame = frameOf(form);
    const zoom = fitZoom(form, area, frame);
    form.client.style.width = Math.max(1, Math.floor(area.width / zoom - frame.width)) + 'px';
    form.client.style.height = Math.max(1, Math.floor(area.height / zoom - frame.height)) + 'px';
    zoomWindow(form, zoom);
    keepOnPage(form, 0, 0);
  }

  // After the page changed size (a turned phone, a resized browser, its zoom): a window that
  // fills the page fills it again, any other keeps some of its title bar on it.
  function followPage() {
    for (const form of forms.values()) {
      if (form.window.hidden) continue;
      if (form.restore) {
        fillPage(form);
      } else {
        const corner = cornerOf(form);
        keepOnPage(form, corner.left, corner.top);
      }
    }
  }
  window.addEventListener('resize', followPage);

  // Follows a drag of the primary button from `event` on `handle` with `move(dx, dy)`.
  function drag(handle, event, move) {
    const startX = event.clientX;
    const startY = event.clientY;
    handle.setPointerCapture(event.pointerId);
    const moved = (to) => move(to.clientX - startX, to.clientY - startY);
    const stop = () => {
      handle.removeEventListener('pointermove', moved);
      handle.removeEventListener('lostpointercapture', stop);
    };
    handle.addEventListener('pointermove', moved);
    handle.addEventListener('lostpointercapture', stop);
    event.preventDefault();
  }

  // The title bar moves the window, and a double click on it fills the page with it or gives
  // it back its size and place.
  function moveByTitle(form, bar) {
    bar.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target.closest('button')) return;
      const corner = cornerOf(form);
      drag(bar, event, (dx, dy) => keepOnPage(form, corner.left + dx, corner.top + dy));
    });
    bar.addEventListener('dblclick', (event) => {
      if (!event.target.closest('button')) toggleMaximized(form);
    });
  }

  function toggleMaximized(form) {
    const client = form.client.style;
    if (form.restore) {
      const restore = form.restore;
      form.restore = null;
      client.width = restore.width;
      client.height = restore.height;
      zoomWindow(form, restore.zoom);
      keepOnPage(form, restore.left, restore.top);
      return;
    }
    const corner = cornerOf(form);
    form.restore = {left: corner.left, top: corner.top, width: client.width,
                    height: client.height, zoom: form.zoom};
    fillPage(form);
  }

  // The window's frame around the client area resizes it: its right edge, its bottom edge
  // and the corner between them, and a margin outside them (wider for a finger; the style's
  // .tk-window::after) that reaches the window too.
  function resizeByFrame(form) {
    const edges = (event) => {
      const box = form.window.getBoundingClientRect();
      const edge = 8 * form.zoom;
      return {right: event.clientX >= box.right - edge,
              bottom: event.clientY >= box.bottom - edge};
    };
    form.window.addEventListener('pointermove', (event) => {
      if (event.target !== form.window) return;
      const at = edges(event);
      form.window.style.cursor =
          at.right && at.bottom ? 'nwse-resize' : at.right ? 'ew-resize' : at.bottom ? 'ns-resize' : '';
    });
    form.window.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target !== form.window) return;
      const at = edges(event);
      const width = form.client.clientWidth;
      const height = form.client.clientHeight;
      const zoom = form.zoom;
      // The edges stop at the page's (a pointer dragged off the page would leave them where
      // nothing can take them back, since the window never moves left or up off the page).
      const area = desktop().getBoundingClientRect();
      const box = form.window.getBoundingClientRect();
      const wider = Math.max(0, area.right - box.right);
      const taller = Math.max(0, area.bottom - box.bottom);
      const side = (from, by, most) => Math.max(1, Math.min(Math.round(from + by / zoom),
                                                            Math.floor(from + most / zoom)));
      form.restore = null;
      drag(form.window, event, (dx, dy) => {
        if (at.right) form.client.style.width = side(width, dx, wider) + 'px';
        if (at.bottom) form.client.style.height = side(height, dy, taller) + 'px';
      });
    });
  }

  function paint(form) {
    form.frame = 0;
    const dirty = form.dirty;
    form.dirty = null;
    if (!dirty || ended) return;
    const left = Math.max(0, dirty.left);
    const top = Math.max(0, dirty.top);
    const right = Math.min(form.width, dirty.right);
    const bottom = Math.min(form.height, dirty.bottom);
    if (right <= left || bottom <= top) return;
    // Where a form pixel is not a whole number of the screen's (a window scaled to fit), the
    // repainted area is widened to whole screen pixels: an edge inside one would blend the
    // background into what is painted over it, a seam across the picture.
    const scale = form.scale;
    const outward = (at, round) => round(at * scale) / scale;
    const x0 = outward(left, Math.floor);
    const y0 = outward(top, Math.floor);
    const x1 = Math.min(outward(right, Math.ceil), form.width);
    const y1 = Math.min(outward(bottom, Math.ceil), form.height);
    const context = form.context;
    context.save();
    context.beginPath();
    context.rect(x0, y0, x1 - x0, y1 - y0);
    context.clip();
    context.fillStyle = form.background;
    context.fillRect(x0, y0, x1 - x0, y1 - y0);
    const paintLeft = Math.floor(x0);
    const paintTop = Math.floor(y0);
    _aimclick_paint(form.id, paintLeft, paintTop, Math.ceil(x1) - paintLeft,
                    Math.ceil(y1) - paintTop);
    context.restore();
  }

  function invalidate(form, left, top, width, height) {
    if (width <= 0 || height <= 0) return;
    const area = {left, top, right: left + width, bottom: top + height};
    const dirty = form.dirty;
    form.dirty = dirty ? {left: Math.min(dirty.left, area.left), top: Math.min(dirty.top, area.top),
                          right: Math.max(dirty.right, area.right),
                          bottom: Math.max(dirty.bottom, area.bottom)}
                       : area;
    if (!form.frame) form.frame = requestAnimationFrame(() => paint(form));
  }

  // The canvas follows the client area, which the user may resize, in the screen's own pixels
  // (so text stays sharp where a pixel of the page is several of the screen's, or the window
  // is scaled down); the form paints in its own pixels. All of it is painted anew.
  function fitCanvas(form) {
    const width = form.client.clientWidth;
    const height = form.client.clientHeight;
    const scale = (window.devicePixelRatio || 1) * form.zoom;
    if (form.width === width && form.height === height && form.scale === scale) return;
    Object.assign(form, {width, height, scale});
    form.canvas.width = Math.round(width * scale);
    form.canvas.height = Math.round(height * scale);
    form.canvas.style.width = width + 'px';
    form.canvas.style.height = height + 'px';
    form.context.setTransform(scale, 0, 0, scale, 0, 0);
    form.context.imageSmoothingEnabled = false;  // the picture's pixels stay square
    form.context.font = FONT;
    invalidate(form, 0, 0, width, height);
  }

  // The screen's pixels per page pixel change when the page is zoomed or moves to another
  // screen.
  function followScale(form) {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      fitCanvas(form);
      followScale(form);
    }, {once: true});
  }

  function listenToPointer(form) {
    const canvas = form.canvas;
    let pressed = null;
    const at = (event) => {
      const box = canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) / form.zoom),
              Math.floor((event.clientY - box.top) / form.zoom)];
    };
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // the focus stays where it is, as on the desktop
      if (event.button !== 0 || pressed !== null) return;
      pressed = event.pointerId;
      try {
        canvas.setPointerCapture(event.pointerId);  // the release comes here wherever it is
      } catch (lost) {
        // The pointer is gone already; its release, if any, still comes over the canvas.
      }
      _aimclick_pointer_down(form.id, ...at(event));
    });
    canvas.addEventListener('pointerup', (event) => {
      if (event.pointerId !== pressed || event.button !== 0) return;
      pressed = null;
      _aimclick_pointer_up(form.id, ...at(event));
    });
    const cancel = (event) => {
      if (event.pointerId !== pressed) return;
      pressed = null;
      _aimclick_pointer_cancel(form.id);
    };
    canvas.addEventListener('pointercancel', cancel);
    canvas.addEventListener('lostpointercapture', cancel);
  }

  function listenToNative(form, native, index, isEdit) {
    // The program names the key from the page's own name for it. The page marks a held key's
    // repeats (event.repeat), and a key goes up once.
    const key = (down) => (event) => {
      const stroke = !down ? 0 : event.repeat ? 2 : 1;
      const taken = withText(event.key, (name) => _aimclick_key(
          form.id, index, stroke, name, event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0,
          event.altKey ? 1 : 0, event.timeStamp));
      if (taken) event.preventDefault();
    };
    native.addEventListener('keydown', key(true));
    native.addEventListener('keyup', key(false));
    native.addEventListener('focusout', () => _aimclick_focus_left(form.id, index));
    if (isEdit) {
      // What an input method is still composing is no edit yet, as a desktop's boxes keep it
      // apart from their text: the text it leaves once done is.
      const edited = () => {
        withText(native.value, (text) => _aimclick_user_edit(form.id, index, text));
      };
      native.addEventListener('input', (event) => {
        if (!event.isComposing) edited();
      });
      native.addEventListener('compositionend', edited);
    } else {
      native.addEventListener('click', () => _aimclick_click(form.id, index));
    }
  }

  // Says the box's text in the window's announcer: at once when nothing was said for
  // SAY_SCORE_EVERY_MS, else once that time is up, then its text of that moment.
  function sayText(form, box) {
    const say = () => {
      const name = box.getAttribute('aria-label');
      form.announcer.textContent = (name ? name + ': ' : '') + box.value;
    };
    form.unsaid = box;
    if (form.saying) return;
    const next = () => {
      const unsaid = form.unsaid;
      form.unsaid = null;
      if (!unsaid || ended) {
        form.saying = 0;
        return;
      }
      say();
      form.saying = setTimeout(next, SAY_SCORE_EVERY_MS);
    };
    next();
  }

  // Answers the open report `dialog`; a late event of one already answered is ignored (its
  // close event comes after the answer, maybe when the next report is open).
  function closeReport(dialog, answer) {
    if (report !== dialog) return;
    report = null;
    if (dialog.open) dialog.close();
    dialog.remove();
    if (!ended) _aimclick_report_answered(answer === 'ok' ? 1 : 0);
  }

  return {
    heapText,

    // A program begins on the page (again, after one has ended).
    start() {
      this.dropErrorReport();
      ended = false;
      started = true;
      for (const notice of document.querySelectorAll('.tk-ended')) notice.remove();
    },

    applicationName() {
      const meta = document.querySelector('meta[name="application-name"]');
      return meta ? meta.content : document.title;
    },

    startCountdown(id, ms, periodic) {
      const run = () => {
        if (!periodic) countdowns.delete(id);
        _aimclick_countdown_ran_out(id);
      };
      countdowns.set(id, {periodic, handle: periodic ? setInterval(run, ms) : setTimeout(run, ms)});
    },

    stopCountdown(id) {
      const running = countdowns.get(id);
      if (!running) return;
      countdowns.delete(id);
      if (running.periodic) {
        clearInterval(running.handle);
      } else {
        clearTimeout(running.handle);
      }
    },

    openErrorReport(title, text, details, copy) {
      const dialog = markUp(element('dialog', 'tk-report', document.body), 'report');
      const bar = element('header', 'tk-title', dialog);
      const caption = element('h2', 'tk-caption', bar);
      caption.id = 'tk-report-title';
      caption.textContent = title;
      const close = markUp(element('button', 'tk-close', bar), 'closeBox');
      close.type = 'button';
      close.textContent = '\u00d7';
      close.addEventListener('click', () => closeReport(dialog, 'cancel'));
      const body = element('div', 'tk-report-body', dialog);
      markUp(element('span', 'tk-report-icon', body), 'reportIcon');
      const message = element('p', 'tk-report-text', body);
      message.id = 'tk-report-text';
      message.textContent = text;
      if (details) {
        const more = element('details', 'tk-report-details', dialog);
        element('summary', '', more).textContent = 'Show Details...';
        element('pre', '', more).textContent = details;
      }
      const buttons = element('div', 'tk-report-buttons', dialog);
      let ok = null;
      // (No destructuring here: emscripten's JavaScript optimiser mangles it.)
      for (const choice of [{answer: 'ok', label: 'OK'}, {answer: 'cancel', label: 'Cancel'}]) {
        const button = element('button', '', buttons);
        button.type = 'button';
        button.textContent = choice.label;
        button.addEventListener('click', () => closeReport(dialog, choice.answer));
        if (choice.answer === 'ok') {
          button.autofocus = true;
          ok = button;
        }
      }
      // As with a desktop's message box, a press on none of its controls, or on the page
      // behind it, leaves the focus where it was, and Enter answers OK, its default button,
      // wherever the focus is but on another button.
      dialog.addEventListener('mousedown', (event) => {
        if (!event.target.closest('button, summary, pre')) event.preventDefault();
      });
      dialog.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.target.closest('button, summary')) return;
        event.preventDefault();
        ok.click();
      });
      // Escape closes it: the answer is Cancel.
      dialog.addEventListener('close', () => closeReport(dialog, 'cancel'));
      // Ctrl+C (or the browser's Copy) copies the report as a desktop message box copies
      // itself, the whole text of a shortened one included.
      dialog.addEventListener('copy', (event) => {
        event.clipboardData.setData('text/plain', copy);
        event.preventDefault();
      });
      report = dialog;
      dialog.showModal();
    },

    // The report goes away unanswered: its program is gone.
    dropErrorReport() {
      if (!report) return;
      const open = report;
      report = null;
      open.remove();
    },

    showEnded(status) {
      const name = this.applicationName();
      this.endWith(status === 0 ? `${name} has ended.` : `${name} has ended with status ${status}.`);
    },

    // The runtime gave up: the program's code could not be fetched or compiled, or later it
    // ran out of memory. Its windows, the page's first look among them, answer nothing now.
    showFailed() {
      if (ended) return;
      const name = this.applicationName();
      if (started) {
        this.endWith(`${name} has stopped working.`);
      } else if (location.protocol === 'file:') {  // where browsers load no WebAssembly
        this.endWith(`${name} could not start: it needs to be opened from a web server.`);
      } else {
        this.endWith(`${name} could not start.`);
      }
    },

    // No program runs on the page any more: its windows go, and a notice offers a new start.
    endWith(text) {
      ended = true;
      for (const id of [...countdowns.keys()]) this.stopCountdown(id);
      this.dropErrorReport();
      for (const shown of document.querySelectorAll('.tk-window')) shown.hidden = true;
      const notice = markUp(element('section', 'tk-ended', desktop()), 'ended');
      element('p', '', notice).textContent = text;
      const again = element('button', '', notice);
      again.type = 'button';
      again.textContent = 'Start again';
      again.addEventListener('click', () => location.reload());
      again.focus();
    },

    createForm(caption, left, top, width, height, extentWidth, extentHeight, rgb) {
      const id = nextForm++;
      const adopted = adoptWindow();
      const window = markUp(adopted || element('section', 'tk-window', desktop()), 'window',
                            caption);
      if (!adopted) window.hidden = true;  // a pre-drawn one is already seen
      const bar = part(window, 'header', 'tk-title');
      const icon = markUp(part(bar, 'img', 'tk-icon'), 'icon');
      icon.src = 'icons/aimclick-16.png';
      part(bar, 'h2', 'tk-caption').textContent = caption;
      const close = markUp(part(bar, 'button', 'tk-close'), 'closeBox');
      close.type = 'button';
      close.textContent = '\u00d7';
      close.addEventListener('click', () => _aimclick_close(id));
      const client = part(window, 'div', 'tk-client');
      client.style.width = width + 'px';
      client.style.height = height + 'px';
      const background = colour(rgb, getComputedStyle(client).backgroundColor || '#f0f0f0');
      client.style.backgroundColor = background;
      const canvas = markUp(part(client, 'canvas', 'tk-surface'), 'surface');
      const announcer = markUp(part(window, 'p', 'tk-unseen'), 'announcer');
      const form = {id, left, top, window, client, canvas, context: canvas.getContext('2d'),
                    natives: [], labels: [], announcer, unsaid: null, saying: 0, background,
                    dirty: null, frame: 0, restore: null, zoom: 1,
                    extent: {width: extentWidth, height: extentHeight},
                    width: 0, height: 0, scale: 0, scratch: null};
      forms.set(id, form);
      moveByTitle(form, bar);
      resizeByFrame(form);
      listenToPointer(form);
      new ResizeObserver(() => fitCanvas(form)).observe(client);
      fitCanvas(form);
      followScale(form);
      return id;
    },

    destroyForm(id) {
      const form = forms.get(id);
      if (!form) return;
      forms.delete(id);
      if (form.frame) cancelAnimationFrame(form.frame);
      clearTimeout(form.saying);
      form.window.remove();
    },

    // On a touch screen too small for the form, the window opens filling the page, scaled
    // down to fit (fillPage): nothing of it could be reached otherwise, as a page on a phone
    // neither scrolls nor zooms out here.
    showForm(id) {
      const form = forms.get(id);
      form.window.hidden = false;
      placeWindow(form);
      if (matchMedia('(pointer: coarse)').matches && fitZoom(form) < 1) toggleMaximized(form);
      wake(form);
      announceShown();
    },

    addNative(id, isEdit, name, text, left, top, width, height, rgb) {
      const form = forms.get(id);
      const native = markUp(adoptNative(form, form.natives.length, isEdit ? 'input' : 'button'),
                            'native', name);
      if (isEdit) {
        native.type = 'text';
        native.value = text;
        native.spellcheck = false;
        native.autocomplete = 'off';
      } else {
        native.type = 'button';
        native.textContent = text;
        if (rgb >= 0) native.style.backgroundColor = colour(rgb, '');
      }
      const index = form.natives.length;
      form.natives.push(native);
      this.placeNative(id, index, left, top, width, height);
      listenToNative(form, native, index, isEdit);
    },

    placeNative(id, index, left, top, width, height) {
      const style = forms.get(id).natives[index].style;
      style.left = left + 'px';
      style.top = top + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    },

    writeText(id, index, text) {
      const form = forms.get(id);
      const box = form.natives[index];
      box.value = text;
      box.setSelectionRange(text.length, text.length);
      sayText(form, box);
    },

    focus(id, index) {
      const native = forms.get(id).natives[index];
      native.focus({preventScroll: true});
      if (native.select) native.select();
    },

    showButtonDown(id, index, down) {
      forms.get(id).natives[index].classList.toggle('tk-down', down);
    },

    invalidate(id, left, top, width, height) {
      const form = forms.get(id);
      if (form) invalidate(form, left, top, width, height);
    },

    textWidth(id, text) {
      return Math.ceil(forms.get(id).context.measureText(text).width);
    },

    showLabelText(id, index, caption, left, top, width, height) {
      const form = forms.get(id);
      const text = form.labels[index] ||
                   (form.labels[index] = markUp(element('p', 'tk-label-text', form.client),
                                                'labelText'));
      Object.assign(text.style, {left: left + 'px', top: top + 'px', width: width + 'px',
                                 height: height + 'px'});
      text.textContent = caption;
    },

    lineHeight(id) {
      const metrics = forms.get(id).context.measureText('Mg');
      return Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
    },

    // The picture's pixels are 0xAARRGGBB words; the canvas takes R, G, B, A bytes. Only the
    // part inside the repainted area is copied, and drawn scaled to the screen's pixels.
    drawPicture(id, left, top, width, height, bits, clipLeft, clipTop, clipWidth, clipHeight) {
      const form = forms.get(id);
      const x0 = Math.max(left, clipLeft);
      const y0 = Math.max(top, clipTop);
      const x1 = Math.min(left + width, clipLeft + clipWidth);
      const y1 = Math.min(top + height, clipTop + clipHeight);
      if (x1 <= x0 || y1 <= y0) return;
      const image = new ImageData(x1 - x0, y1 - y0);
      const to = new Uint32Array(image.data.buffer);
      const from = HEAPU32;
      let at = 0;
      for (let y = y0; y < y1; ++y) {
        let word = (bits >> 2) + (y - top) * width + (x0 - left);
        for (let x = x0; x < x1; ++x) {
          const v = from[word++];
          to[at++] = 0xff000000 | (v & 0xff00) | ((v >> 16) & 0xff) | ((v & 0xff) << 16);
        }
      }
      if (form.scale === 1) {
        form.context.putImageData(image, x0, y0);  // the same pixels: no scaling needed
        return;
      }
      const scratch = form.scratch || (form.scratch = document.createElement('canvas'));
      scratch.width = image.width;
      scratch.height = image.height;
      scratch.getContext('2d').putImageData(image, 0, 0);
      form.context.drawImage(scratch, x0, y0);
    },

    drawCaption(id, left, top, width, height, caption, rgb) {
      const context = forms.get(id).context;
      context.save();
      context.beginPath();
      context.rect(left, top, width, height);
      context.clip();
      context.font = FONT;
      context.textBaseline = 'top';
      context.fillStyle = colour(rgb, '#000000');
      context.fillText(caption, left, top);
      context.restore();
    },
  };
})();

Module['onAbort'] = () => AimclickPage.showFailed();

// The program's code fetched and compiled as the loader would (streaming where the browser
// can, and from the whole file where it cannot or the server names another type), but with
// every failure an abort: the loader leaves a fetch that fails outright (the network gone)
// unhandled, and the page's first look would stand there for good, looking ready.
Module['instantiateWasm'] = (imports, receive) => {
  const fetched = () => fetch(wasmBinaryFile, {credentials: 'same-origin'}).then((response) => {
    if (!response.ok) throw new Error(`${wasmBinaryFile}: HTTP status ${response.status}`);
    return response;
  });
  const whole = () => fetched()
                          .then((response) => response.arrayBuffer())
                          .then((bytes) => WebAssembly.instantiate(bytes, imports));
  const made = typeof WebAssembly.instantiateStreaming === 'function'
                   ? WebAssembly.instantiateStreaming(fetched(), imports).catch(whole)
                   : whole();
  made.then((result) => receive(result.instance, result.module),
            (failure) => abort(String(failure)));
  return {};
};

// The page's font must be there before the first text is measured.
Module['preRun'] = (Module['preRun'] || []).concat([() => {
  addRunDependency('font');
  const loaded = () => removeRunDependency('font');
  document.fonts.load('12px "Aimclick Sans"').then(loaded, loaded);
}]);
