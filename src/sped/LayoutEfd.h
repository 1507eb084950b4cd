#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The EFD ICMS/IPI layout as the program writes it: the layout version of each period (COD_VER), the blocks a
// file of that version carries, and the fields of each record the program writes, after REG, in the layout's
// order: how the value must look, whether the record may go without it, and from which version the field exists.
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
    int desde = 0; // the first layout version that has the field (0: every version)
};

struct RegistroEfd {
    QString reg;
    QList<CampoEfd> campos; // empty for the totalling records: the writer counts them itself
    int desde = 0; // the first layout version that has the record
};

// A version of the layout and the first day of the periods it is for; a period is written in the last version
// whose start is on or before the period's first day.
struct VersaoLeiaute {
    int numero = 0; // 1 for "001"
    QDate inicio;
    QString codigo() const { return QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')); }
    // "019 - versão 1.18 (a partir de 01/01/2025)"
    QString descricao() const;
};

// Every version, oldest first.
const QList<VersaoLeiaute>& versoesLeiaute();
// The version of the period that starts on that day; nothing before the first one.
std::optional<VersaoLeiaute> versaoDoPeriodo(const QDate& inicio);
// The version of a COD_VER ("018"); nothing for a code the table lacks.
std::optional<VersaoLeiaute> versaoDoCodigo(const QString& codigo);

// Versions from which the layout has what the program writes beyond its first records.
inline constexpr int kVersaoBlocoK = 10; // K001/K990 in every file
inline constexpr int kVersaoRegistro1010 = 10; // 1010 in every file
inline constexpr int kVersaoCest = 11; // 0200 CEST
inline constexpr int kVersaoBlocoB = 13; // B001/B990 in every file
inline constexpr int kVersaoAbatimentoItem = 13; // C170 VL_ABAT_NT
inline constexpr int kVersaoIndicadoresGiaf = 13; // 1010 IND_GIAF1, IND_GIAF3, IND_GIAF4
inline constexpr int kVersaoIndicadorRessarcimento = 14; // 1010 IND_REST_RESSARC_COMPL_ICMS

// The blocks of a file of that version, in the file's order ("0", "B", "C", ... "9").
QList<QChar> blocosDaVersao(int versao);

// The record as that version writes it (its fields of that version only); nothing when the version has no such
// record or the program does not write it.
std::optional<RegistroEfd> layoutDoRegistro(const QString& reg, int versao);

// Values given for every field the record has in the newest version, reduced to those of `versao` (in order).
QStringList valoresNaVersao(const QString& reg, int versao, const QStringList& valoresDaUltima);

} // namespace pellurix::sped
