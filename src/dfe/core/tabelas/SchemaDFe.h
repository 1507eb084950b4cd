#pragma once

#include <QString>
#include <cstdint>

namespace pellurix::dfe {

// Schemas of the documents handed out by the national distribution service.
enum class TSchemaDFe : uint8_t {
    schresNFe,
    schresEvento,
    schprocNFe,
    schprocEventoNFe,
    schresCTe,
    schprocCTe,
    schprocCTeOS,
    schprocEventoCTe,
    schresMDFe,
    schprocMDFe,
    schprocEventoMDFe,
    schresBPe,
    schprocBPe,
    schprocEventoBPe,
    schprocGTVe
};

// The value's name as written in the enumeration ("schprocNFe").
QString SchemaDFeToNome(TSchemaDFe v);
// From a schema file name ("procNFe_v4.00.xsd") or a value name ("schresNFe"); a name that matches no
// value raises EDfxDFeException.
TSchemaDFe StrToSchemaDFe(const QString& texto);

} // namespace pellurix::dfe
