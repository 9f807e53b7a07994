// Test builds only: what the browser test reads from the game.
Module.dumpStore = function () { return UTF8ToString(Module._quillimar_test_dump_store()); };
Module.sceneNodes = function () { return JSON.parse(UTF8ToString(Module._quillimar_test_scene())); };
