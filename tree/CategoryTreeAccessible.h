#pragma once

// Makes the category tree known to assistive technology without its header: the header is
// never shown, so a reader finds the channels and sections and nothing above them. Called
// once for the program; further calls do nothing.
void InstallCategoryTreeAccessible();
