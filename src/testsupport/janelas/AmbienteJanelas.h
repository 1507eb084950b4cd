#pragma once

// Gives every test fixture the scripted input dialogs (AmbienteTeste::entradas): a prompt no answer was
// queued for fails the test.
namespace pellurix {

void instalarEntradasNosAmbientes();

} // namespace pellurix
