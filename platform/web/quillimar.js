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
  quillimar_web_fatal: function (message) {
    Module.quillimar.fatal(UTF8ToString(message));
  },
});
