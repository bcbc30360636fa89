#pragma once

class CommandContext;
struct CommandLine;

// linvex --open ADDRESS: what a click on the link line does, without a window: the
// address refused as the link line refuses it, else the click counted, then the browser.
int RunOpenAddress(const CommandLine& line, CommandContext& context);

// linvex --init-server: the three tables made in the empty database on the server that
// the data-source settings name.
int RunInitServer(const CommandLine& line, CommandContext& context);
