#pragma once

// Start-up of the game, as an embedder drives it: the library's load (or the runner, or a test)
// calls gameStartup() once, starts the engine, then calls gameLaunch().

// The start-up hook: logs "main: gameStartup" and creates the one GameApplication, which makes
// it the running application. Does nothing more when it already exists. It lives until the
// process ends.
void gameStartup();

// What the embedder does once the engine runs: the GL-context-attributes hook, then the
// launch-finished hook. Needs gameStartup() and a running engine.
void gameLaunch();
