#pragma once

// The screens are laid out for the fonts the system was drawn with (Arial, Courier New, Times New
// Roman). The install script brings their metric-compatible Liberation fonts; these substitutions make
// Qt use them for those names whatever the machine's font configuration says.
namespace pellurix::plataforma {

// Call once, after the application object exists.
void instalarSubstituicoesFontes();

} // namespace pellurix::plataforma
