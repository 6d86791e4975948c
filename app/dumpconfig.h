#pragma once

// Writes the build report of this edition to the debug log: 17 messages, each item followed by
// one blank, value lines starting with a tab.
void DumpConfig();
