// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dpi_awareness.h"
#include "app/command_line.h"

// Runs the program; the lambda captures nothing, so it converts to run_quorvane's plain function
// pointer.
int main(int argc, char* argv[])
{
    return quorvane::run_quorvane(argc, argv, [] { quorvane::declare_dpi_awareness(); });
}
