#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// The filters of the service-order report and the document conditions its queries share. Every value
// typed by the user travels bound; only the column names chosen by the options enter the text.
namespace pellurix::relatorios {

// The summary refresh maps the status and date options one way; the detailed lines and the output's summary
// lines (generic service, profit) the other.
enum class ConstrutorOS { Resumo, Outros };

struct FaixaCodigos {
    qint64 inicial = 0;
    qint64 final = 0;
    bool contem(qint64 codigo) const { return codigo >= inicial && codigo <= final; }
    // A range whose last code is lower than its first holds no code.
    bool vazia() const { return final < inicial; }
};

struct FiltroOS {
    int filtroData = 0; // 0 emission, 1 payment, 2 closing
    int status = -1; // "Status" list: -1 nothing chosen
    int tipoDocumento = 0; // 0 OS and PED, 1 OS, 2 PED
    int local = 0; // 0 any, 1 internal, 2 external
    int valores = 0; // 0 all, 1 NFC-e, 2 NF-e
    QDate dataInicial, dataFinal;
    FaixaCodigos clientes, tecnicos, andamentos;
    // Left out of the conditions when a code is blank.
    std::optional<FaixaCodigos> filiais, gruposServico, subGruposProduto;
};

struct ClausulaSql {
    QString sql; // " and ..." conditions over the alias VB
    QVariantList valores;
};

QString Coluna_Data_OS(const FiltroOS& filtro, ConstrutorOS construtor);
// "de Emissão :", "de Quitação :", "de Fechamento :"
QString Tipo_Data_OS(const FiltroOS& filtro, ConstrutorOS construtor);
// "Todas", "Abertas", "Fechadas", "Quitadas"
QString Situacao_OS(const FiltroOS& filtro, ConstrutorOS construtor);

// Period, clients, progress, location, document type and status; the branch range and the NFC-e / NF-e choice
// only where the query takes them.
struct PartesCondicao {
    bool filial = true;
    bool valores = false;
};
ClausulaSql Condicoes_Documentos_OS(const FiltroOS& filtro, ConstrutorOS construtor, PartesCondicao partes = {});

// True when the document's technicians list holds a code of the range written with at least three digits
// ("001", "1234"), as the list is searched by text: "0012" holds 1 and 12.
bool Tecnicos_Contem_Faixa(const QString& tecnicos, const FaixaCodigos& faixa);

} // namespace pellurix::relatorios
