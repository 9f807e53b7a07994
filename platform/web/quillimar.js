// The page's side of platform/web/WebPlatform.cpp (an Emscripten JavaScript
// library). The page itself (pre.js) keeps its state in Module.quillimar.
mergeInto(LibraryManager.library, {
  // With it come the helpers that SDL's audio calls from its inline
  // JavaScript, which nothing else asks the linker for.
  quillimar_web_sync_save__deps: ['$autoResumeAudioContext', '$dynCall'],
  quillimar_web_sync_save: function () {
    Module.quillimar.syncSave('flush');
  },
  quillimar_web_message_box: function (title, message) {
    Module.quillimar.messageBox(UTF8ToString(title), UTF8ToString(message));
  },
  quillimar_web_open_url: function (url) {
    return Module.quillimar.openURL(UTF8ToString(url)) ? 1 : 0;
  },
  quillimar_web_first_frame: function () {
    Module.quillimar.firstFrame();
  },
  quillimar_web_ended: function () {
    Module.quillimar.ended();
  },
  quillimar_web_page_has_option: function (name) {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
  },
  // HTTP for platform/web/WebHttpClient.cpp: a fetch() bounded like the
  // desktop's requests, answered through quillimar_web_fetch_done.
  quillimar_web_fetch__deps: ['malloc', 'free'],
  quillimar_web_fetch: function (id, post, url, body, bodyLength, connectMs, totalMs, maxBytes) {
    var q = Module.quillimar;
    var address = UTF8ToString(url);
    var payload = post ? HEAPU8.slice(body, body + bodyLength) : undefined;
    var control = new AbortController();
    var why = null;  // our own reason to stop it
    q.fetches[id] = control;
    var headerTimer = setTimeout(function () {
      why = 'no answer within ' + connectMs + ' ms';
      control.abort();
    }, connectMs);
    var totalTimer = setTimeout(function () {
      why = 'not complete within ' + totalMs + ' ms';
      control.abort();
    }, totalMs);
    function done(status, bytes, error) {
      clearTimeout(headerTimer);
      clearTimeout(totalTimer);
      if (q.fetches[id] !== control) return;  // dropped: no answer at all
      delete q.fetches[id];
      var data = 0, length = 0, text = 0;
      if (bytes && bytes.length) {
        length = bytes.length;
        data = _malloc(length);
        HEAPU8.set(bytes, data);
      }
      if (error) {
        var size = lengthBytesUTF8(error) + 1;
        text = _malloc(size);
        stringToUTF8(error, text, size);
      }
      Module._quillimar_web_fetch_done(id, status, data, length, text);
      if (data) _free(data);
      if (text) _free(text);
    }
    fetch(address, {
      method: post ? 'POST' : 'GET',
      body: payload,
      headers: post ? {'Content-Type': 'application/x-www-form-urlencoded'} : undefined,
      redirect: 'manual', cache: 'no-store', credentials: 'omit', signal: control.signal,
    }).then(function (response) {
      clearTimeout(headerTimer);
      if (response.type === 'opaqueredirect') {
        done(0, null, 'redirected');
        control.abort();
        return;
      }
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBytes) {
        done(0, null, 'answer larger than ' + maxBytes + ' bytes');
        control.abort();
        return;
      }
      var reader = response.body.getReader();
      var chunks = [], size = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(size), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            done(response.status, all, null);
            return;
          }
          size += part.value.length;
          if (size > maxBytes) {
            done(0, null, 'answer larger than ' + maxBytes + ' bytes');
            control.abort();
            return;
          }
          chunks.push(part.value);
          return next();
        });
      }
      return next();
    }).catch(function (e) {
      done(0, null, why || ('cannot reach ' + address + ' (' + (e && e.message ? e.message : e) + ')'));
    });
  },
  quillimar_web_fetch_abort_all: function () {
    var q = Module.quillimar;
    var all = q.fetches;
    q.fetches = {};
    Object.keys(all).forEach(function (id) { all[id].abort(); });
  },
  quillimar_web_copy: function (text) {
    var value = UTF8ToString(text);
    var field = document.createElement('textarea');
    field.value = value;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var copied = false;
    try { copied = document.execCommand('copy'); } catch (e) {}
    document.body.removeChild(field);
    if (document.getElementById('canvas')) document.getElementById('canvas').focus();
    return copied ? 1 : 0;
  },
  quillimar_web_download: function (path, name, type) {
    var bytes;
    try { bytes = FS.readFile(UTF8ToString(path)); } catch (e) { return 0; }
    var url = URL.createObjectURL(new Blob([bytes], {type: UTF8ToString(type)}));
    var link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    return 1;
  },
  quillimar_web_online: function () {
    return navigator.onLine ? 1 : 0;
  },
  quillimar_web_page_option__deps: ['malloc'],
  quillimar_web_page_option: function (name) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name)) || '';
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  },
  quillimar_web_fatal: function (message) {
    Module.quillimar.fatal(UTF8ToString(message));
  },
});
