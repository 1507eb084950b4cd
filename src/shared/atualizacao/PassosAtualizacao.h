#pragma once

#include <QString>
#include <vector>

// The upgrade steps the program carries (db/upgrades, built into it): step NNNN brings a database to version
// NNNN; version 1 has none.
namespace pellurix {

struct PassoAtualizacao {
    int versao = 0; // the version the step brings the database to
    QString arquivo; // its file name, for messages
    QString sql;
};

// In version order, from 2 without gaps (the build refuses anything else).
const std::vector<PassoAtualizacao>& Passos_Atualizacao();
// The structure version this program knows: its last step's, or 1.
int Versao_Estrutura_Programa();

} // namespace pellurix
