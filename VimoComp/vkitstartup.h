#pragma once

// The kit's start-up and shutdown work, in the order its modules depend on:
// the dialogs' caption tables, the colour names of the picture routines,
// then the configuration record's defaults, the grid look styles and the
// glyph cache. Shutdown runs the same steps backwards. The program runs the
// start-up once, after its QApplication exists and before it creates any
// window (the defaults read the application's style and folder).

void VimoCompStartup();
void VimoCompShutdown();

// Runs the start-up on construction and the shutdown on destruction.
class TVimoCompKit
{
public:
    TVimoCompKit() { VimoCompStartup(); }
    ~TVimoCompKit() { VimoCompShutdown(); }
    TVimoCompKit(const TVimoCompKit &) = delete;
    TVimoCompKit &operator=(const TVimoCompKit &) = delete;
};
