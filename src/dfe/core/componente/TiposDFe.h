#pragma once

// Code-table enumerations the configuration stores (by ordinal); the fiscal code tables give them their
// codes and texts.
namespace pellurix::dfe {

enum class TdfxTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum class TdfxTipoAmbiente { taProducao, taHomologacao };

} // namespace pellurix::dfe
