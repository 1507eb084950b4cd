#pragma once

#include <QString>
#include <functional>

// Hands the NFS-e screen to the main menu (the toolbar's "NFS-e").
namespace pellurix {

void registrarTelasNFSe(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
