#pragma once

#include <QList>
#include <QString>

// The fields of each EFD ICMS/IPI record the program writes, after REG, in the layout's order: how the
// value must look and whether the record may go without it.
namespace pellurix::sped {

enum class FormaCampo {
    Texto, // C: any text without "|" or line breaks
    Digitos, // N without decimals: digits only, kept as given ("007", "000")
    Data, // given "dd/mm/yyyy", written ddmmyyyy
    Valor, // N with decimals: written with a comma and exactly the layout's places
};

struct CampoEfd {
    const char* nome;
    FormaCampo forma;
    int casas; // places of a Valor
    bool obrigatorio;
};

struct RegistroEfd {
    QString reg;
    QList<CampoEfd> campos; // empty for the totalling records: the writer counts them itself
};

// The layout of one record; nullptr for a record the program does not write.
const RegistroEfd* layoutDoRegistro(const QString& reg);

} // namespace pellurix::sped
