// The page around the game: the loading bar until the first frame, messages, and the start.
(function () {
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var reload = document.getElementById('reload');
  var notice = document.getElementById('notice');
  var started = performance.now();

  // A touch screen held upright is asked to turn (the style sheet shows the hint).
  if (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) document.body.classList.add('touch');
  window.addEventListener('touchstart', function () { document.body.classList.add('touch'); }, {passive: true});

  reload.addEventListener('click', function () { location.reload(); });

  function showMessage(text, offerReload) {
    loading.style.display = 'none';
    messageText.textContent = text;
    reload.style.display = offerReload ? '' : 'none';
    message.style.display = text ? 'flex' : 'none';
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = 'block';
    setTimeout(function () { notice.style.display = 'none'; }, 8000);
  }

  // Nothing to load without WebGL 2: say so at once.
  var probe = document.createElement('canvas');
  if (!(probe.getContext && probe.getContext('webgl2'))) {
    showMessage('This browser cannot show Laneway: it has no WebGL 2. Try a recent Chrome, Firefox or Safari.', false);
    return;
  }

  // Only these settings may come from the address (?seed=7&clock=2026-12-23T10:00:00Z), each as
  // one argument of its own.
  var args = [];
  var query = new URLSearchParams(location.search);
  [['seed', /^[0-9]{1,10}$/], ['clock', /^[0-9T:\-+Z.]{10,30}$/]].forEach(function (allowed) {
    var value = query.get(allowed[0]);
    if (value !== null && allowed[1].test(value)) args.push('--' + allowed[0], value);
  });
  // ?render-scale=0.75 draws the 3D scene at that share of the canvas's resolution (0.5 to 1); any
  // other value is refused on the page, as the game refuses it on its command line.
  var renderScale = query.get('render-scale');
  if (renderScale !== null) {
    if (!/^[0-9.]{1,8}$/.test(renderScale) || !(+renderScale >= 0.5 && +renderScale <= 1)) {
      showMessage('render-scale must be a number from 0.5 to 1, not "' + renderScale.slice(0, 20) + '".', false);
      return;
    }
    args.push('--render-scale', renderScale);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    showMessage: showMessage,
    showNotice: showNotice,
    // The loader reports "Downloading data... (loaded/total)" while the assets arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && +m[2] > 0) fill.style.width = Math.min(100, 100 * m[1] / m[2]) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '').replace('Downloading data...', 'Loading…');
    },
    onFirstFrame: function () {
      Module.firstFrameMs = performance.now() - started;
      fill.style.width = '100%';
      loading.style.opacity = '0';
      setTimeout(function () { loading.style.display = 'none'; }, 300);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      showMessage('Laneway stopped with an error. Reload the page to play again.', true);
    },
  };

  var script = document.createElement('script');
  script.src = 'laneway.js';
  script.onerror = function () { showMessage('Laneway could not be loaded. Check the connection and reload.', true); };
  document.body.appendChild(script);
})();
