// The page's side of the web backend: windows, controls, canvas, timers and the error report,
// built from the page's own elements. The C++ side calls AimclickPage; the page calls back
// through the program's exported aimclick_* functions. Every text is set as text, never as
// markup.
var AimclickPage = (() => {
  const FONT = '12px "Aimclick Sans", sans-serif';
  const forms = new Map();
  const countdowns = new Map();
  let nextForm = 1;
  let report = null;
  let ended = false;

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
  }

  function desktop() {
    return document.getElementById('desktop') || document.body;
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
      const left = form.window.offsetLeft;
      const top = form.window.offsetTop;
      // Some of the title bar stays on the page, to drag it back by.
      const area = desktop().getBoundingClientRect();
      const within = (at, size) => Math.max(0, Math.min(at, size - 40));
      drag(bar, event, (dx, dy) => {
        form.window.style.left = within(left + dx, area.width) + 'px';
        form.window.style.top = within(top + dy, area.height) + 'px';
      });
    });
    bar.addEventListener('dblclick', (event) => {
      if (!event.target.closest('button')) toggleMaximized(form);
    });
  }

  function toggleMaximized(form) {
    const style = form.window.style;
    const client = form.client.style;
    if (form.restore) {
      [style.left, style.top, client.width, client.height] = form.restore;
      form.restore = null;
      return;
    }
    form.restore = [style.left, style.top, client.width, client.height];
    const area = desktop().getBoundingClientRect();
    const frame = form.window.getBoundingClientRect();
    const inner = form.client.getBoundingClientRect();
    style.left = '0px';
    style.top = '0px';
    client.width = Math.floor(area.width - (frame.width - inner.width)) + 'px';
    client.height = Math.floor(area.height - (frame.height - inner.height)) + 'px';
  }

  // The window's frame around the client area resizes it: its right edge, its bottom edge
  // and the corner between them.
  function resizeByFrame(form) {
    const edges = (event) => {
      const box = form.window.getBoundingClientRect();
      return {right: event.clientX >= box.right - 8, bottom: event.clientY >= box.bottom - 8};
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
      form.restore = null;
      drag(form.window, event, (dx, dy) => {
        if (at.right) form.client.style.width = Math.max(1, width + dx) + 'px';
        if (at.bottom) form.client.style.height = Math.max(1, height + dy) + 'px';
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
    const context = form.context;
    context.save();
    context.beginPath();
    context.rect(left, top, right - left, bottom - top);
    context.clip();
    context.fillStyle = form.background;
    context.fillRect(left, top, right - left, bottom - top);
    _aimclick_paint(form.id, left, top, right - left, bottom - top);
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
  // (so text stays sharp where a pixel of the page is several of the screen's); the form
  // paints in the page's pixels. All of it is painted anew.
  function fitCanvas(form) {
    const width = form.client.clientWidth;
    const height = form.client.clientHeight;
    const scale = window.devicePixelRatio || 1;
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
      return [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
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
    // The program names the key from the page's own name for it.
    const key = (down) => (event) => {
      const taken = withText(event.key, (name) => _aimclick_key(
          form.id, index, down ? 1 : 0, name, event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0,
          event.altKey ? 1 : 0, event.timeStamp));
      if (taken) event.preventDefault();
    };
    native.addEventListener('keydown', key(true));
    native.addEventListener('keyup', key(false));
    native.addEventListener('focusout', () => _aimclick_focus_left(form.id, index));
    if (isEdit) {
      native.addEventListener('input', () => {
        withText(native.value, (text) => _aimclick_user_edit(form.id, index, text));
      });
    } else {
      native.addEventListener('click', () => _aimclick_click(form.id, index));
    }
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
      const dialog = element('dialog', 'tk-report', document.body);
      dialog.setAttribute('aria-labelledby', 'tk-report-title');
      const bar = element('header', 'tk-title', dialog);
      const caption = element('span', 'tk-caption', bar);
      caption.id = 'tk-report-title';
      caption.textContent = title;
      const close = element('button', 'tk-close', bar);
      close.type = 'button';
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      close.addEventListener('click', () => closeReport(dialog, 'cancel'));
      const body = element('div', 'tk-report-body', dialog);
      element('span', 'tk-report-icon', body).setAttribute('aria-hidden', 'true');
      const message = element('p', 'tk-report-text', body);
      message.textContent = text;
      if (details) {
        const more = element('details', 'tk-report-details', dialog);
        element('summary', '', more).textContent = 'Show Details...';
        element('pre', '', more).textContent = details;
      }
      const buttons = element('div', 'tk-report-buttons', dialog);
      // (No destructuring here: emscripten's JavaScript optimiser mangles it.)
      for (const choice of [{answer: 'ok', label: 'OK'}, {answer: 'cancel', label: 'Cancel'}]) {
        const button = element('button', '', buttons);
        button.type = 'button';
        button.textContent = choice.label;
        button.addEventListener('click', () => closeReport(dialog, choice.answer));
        if (choice.answer === 'ok') button.autofocus = true;
      }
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
      ended = true;
      for (const id of [...countdowns.keys()]) this.stopCountdown(id);
      this.dropErrorReport();
      for (const form of forms.values()) form.window.hidden = true;
      const notice = element('section', 'tk-ended', desktop());
      notice.setAttribute('role', 'alert');
      const name = this.applicationName();
      element('p', '', notice).textContent =
          status === 0 ? `${name} has ended.` : `${name} has ended with status ${status}.`;
      const again = element('button', '', notice);
      again.type = 'button';
      again.textContent = 'Start again';
      again.addEventListener('click', () => location.reload());
      again.focus();
    },

    createForm(caption, left, top, width, height, rgb) {
      const id = nextForm++;
      const window = element('section', 'tk-window', desktop());
      window.hidden = true;
      window.setAttribute('aria-label', caption);
      const bar = element('header', 'tk-title', window);
      const icon = element('img', 'tk-icon', bar);
      icon.src = 'icons/aimclick-16.png';
      icon.alt = '';
      element('span', 'tk-caption', bar).textContent = caption;
      const close = element('button', 'tk-close', bar);
      close.type = 'button';
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      close.addEventListener('click', () => _aimclick_close(id));
      const client = element('div', 'tk-client', window);
      client.style.width = width + 'px';
      client.style.height = height + 'px';
      const background = colour(rgb, getComputedStyle(client).backgroundColor || '#f0f0f0');
      client.style.backgroundColor = background;
      const canvas = element('canvas', 'tk-surface', client);
      const form = {id, left, top, window, client, canvas, context: canvas.getContext('2d'),
                    natives: [], background, dirty: null, frame: 0, restore: null,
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
      form.window.remove();
    },

    showForm(id) {
      const form = forms.get(id);
      form.window.hidden = false;
      placeWindow(form);
    },

    addNative(id, isEdit, text, left, top, width, height, rgb) {
      const form = forms.get(id);
      const native = element(isEdit ? 'input' : 'button', 'tk-native', form.client);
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
      const box = forms.get(id).natives[index];
      box.value = text;
      box.setSelectionRange(text.length, text.length);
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

// The page's font must be there before the first text is measured.
Module['preRun'] = (Module['preRun'] || []).concat([() => {
  addRunDependency('font');
  const loaded = () => removeRunDependency('font');
  document.fonts.load('12px "Aimclick Sans"').then(loaded, loaded);
}]);
