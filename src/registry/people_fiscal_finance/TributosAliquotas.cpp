/*
 * Validates, stores, reads and deletes the tax codes and the ICMS rates per state, two tables
 * linked by the tax code a rate names. Rates travel as text in the records: taxa converts them on
 * the way to the database and taxaNaTela formats them on the way back. The Grava functions repeat
 * none of the checks, so the matching Valida function has to be called first. Writes and their
 * audit lines share one unit of work, closed by a single commit.
 */
#include "registry/people_fiscal_finance/TributosAliquotas.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {

namespace {
const QString kTributos = QStringLiteral("TRIBUTOS");
const QString kAliquotas = QStringLiteral("ALIQ_ICMS");
const QString kErroTributo = QStringLiteral(u"ERRO CÓD. TRIBUTO");
const QString kErroAliquota = QStringLiteral(u"ERRO ALÍQUOTA");

// Converts the typed text to a number and wraps it, so that the column receives a numeric value
// and not the text on the screen.
QVariant taxa(const QString& texto)
{
    return QVariant::fromValue(Valor_Texto_Para_Float(texto));
}

// The column is found by name, so the callers do not depend on the order of the columns in their
// select. The mask fixes two decimal places.
QString taxaNaTela(const QSqlQuery& q, const char* coluna)
{
    return formatarComMascara(decimalDoCampo(q, q.record().indexOf(QLatin1String(coluna))), QStringLiteral(",0.00"));
}

Aviso erroTributosAliquotas(const char* texto, const QString& titulo, const char* foco)
{
    return Aviso { QString::fromUtf8(texto), titulo, 3, QString::fromUtf8(foco) };
}
} // namespace

// A tax code is unique within its branch: the same code under another branch is not a duplicate.
bool Codigo_Tributo_Duplicado(const QString& codigo, int filial)
{
    return !Consulta_Valor_SQL(
        QStringLiteral("select CODIGO from TRIBUTOS where CODIGO = ? and CODIGO_FILIAL = ?"), { codigo, filial })
                .toString()
                .isEmpty();
}

// Looks in all branches, unlike Codigo_Tributo_Duplicado; "first 1" stops at one row because the
// code may be stored once per branch.
bool Tributo_Existe(const QString& codigo)
{
    return !Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from TRIBUTOS where CODIGO = ?"), { codigo })
                .toString()
                .isEmpty();
}

std::optional<Aviso> Valida_Tributo(const RegistroTributo& r, bool inserindo)
{
    if (r.codigo.trimmed().isEmpty())
        return erroTributosAliquotas("O código do tributo deve ser preenchida.", kErroTributo, "C_Codigo");
    // Checked on insertion alone: on an update the record would find its own row and be refused.
    if (inserindo && Codigo_Tributo_Duplicado(r.codigo, r.filial))
        return Aviso { QStringLiteral("(") + r.codigo
                + QStringLiteral(u")||O código do tributo foi duplicado,|já existe um código cadastrado igual a este."),
            kErroTributo, 3, QStringLiteral("C_Codigo") };
    if (r.imposto.trimmed().isEmpty())
        return erroTributosAliquotas("O imposto deve ser preenchido.", QStringLiteral("ERRO IMPOSTO"), "C_Imposto");
    return std::nullopt;
}

// Code and branch identify the row, so an update changes the rate and nothing else; a different
// code in the record would point to another row.
void Grava_Tributo(const RegistroTributo& r, bool inserindo)
{
    UnidadeDeTrabalho unidade(QStringLiteral("GRAVAR TRIBUTO"));
    if (inserindo) {
        InsereRegisto(kTributos,
            { QStringLiteral("CODIGO"), QStringLiteral("IMPOSTO"), QStringLiteral("CODIGO_FILIAL") },
            { r.codigo, taxa(r.imposto), r.filial }, unidade);
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("INCLUIU TRIBUTO / ") + r.imposto + QStringLiteral(" - ") + r.codigo, unidade);
    } else {
        AlteraRegistro(kTributos, QStringLiteral("IMPOSTO"), taxa(r.imposto),
            Condicao(QStringLiteral("where CODIGO = ? and CODIGO_FILIAL = ?"), { r.codigo, r.filial }), unidade);
    }
    // The commit comes last so that an inserted row and its audit line are stored together.
    unidade.commit();
}

void Exclui_Tributo(const RegistroTributo& r)
{
    UnidadeDeTrabalho unidade(QStringLiteral("EXCLUIR TRIBUTO"));
    // The audit text is taken from the record passed in, not read again from the table, so the
    // caller should pass the record as loaded. The line and the deletion take effect with the same
    // commit.
    Auditoria_Sistema(QStringLiteral("E"),
        QStringLiteral("EXCLUIU TRIBUTO / ") + r.imposto + QStringLiteral(" - ") + r.codigo, unidade);
    ExcluiRegistro(
        kTributos, Condicao(QStringLiteral("where CODIGO = ? and CODIGO_FILIAL = ?"), { r.codigo, r.filial }), unidade);
    unidade.commit();
}

// The rate comes back already formatted for the screen; the code and the branch are the ones asked
// for.
std::optional<RegistroTributo> Le_Tributo(const QString& codigo, int filial)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select IMPOSTO from TRIBUTOS where CODIGO = ? and CODIGO_FILIAL = ?"), { codigo, filial });
    if (!q.next())
        return std::nullopt;
    return RegistroTributo { codigo, taxaNaTela(q, "IMPOSTO"), filial };
}

// True when a new rate repeats a state already stored, under whatever branch. Code 0 marks a new
// record: "INSERCAO" with code 0 and a stored state gives true, while code 5 gives false without a
// query.
bool Verifica_AliquotaICMS(const QString& modo, const QString& uf, int codigo)
{
    if (modo != QLatin1String("INSERCAO") || codigo != 0)
        return false;
    return !Consulta_Valor_SQL(QStringLiteral("select first 1 UF from ALIQ_ICMS where UF = ?"), { uf.trimmed() })
                .toString()
                .isEmpty();
}

bool AliquotaICMS_Padrao(const QString& uf)
{
    // Blanks around the state are ignored, but the comparison is case-sensitive: "go" does not
    // match.
    return uf.trimmed() == QLatin1String("GO");
}

// Reports the first problem, in the order state, contributor's rate, tax code, non-contributor's
// rate, FCP rate. The rates are tested for blank text, so a typed 0 passes.
std::optional<Aviso> Valida_AliquotaICMS(const RegistroAliquotaICMS& r)
{
    const QString tituloEstado = QStringLiteral("ERRO ESTADO");
    if (r.uf.trimmed().isEmpty())
        return erroTributosAliquotas("A Unidade da Federação(UF) deve ser preenchida.", tituloEstado, "C_Cod");
    // The mode is fixed because the record's code already tells the cases apart: a stored record
    // has a code other than 0 and skips the search.
    if (Verifica_AliquotaICMS(QStringLiteral("INSERCAO"), r.uf, r.codigo))
        return Aviso { QStringLiteral("(") + r.uf
                + QStringLiteral(
                    u")||A Unidade da Federação(UF) foi duplicada,|já existe uma unidade cadastrada igual a esta."),
            tituloEstado, 3, QStringLiteral("C_Cod") };
    if (r.aliquotaContrib.trimmed().isEmpty())
        return erroTributosAliquotas("A alíquota deve ser preenchida.", kErroAliquota, "C_Aliq_contrib");
    if (r.tributoContrib.trimmed().isEmpty())
        return erroTributosAliquotas("O código do tributo para contribuinte deve ser preenchido.",
            QStringLiteral(u"ERRO CÓD. DO TRIBUTO"), "C_TributoContrib");
    // Comes after the blank test so that a missing code and an unknown code get different
    // messages.
    if (!Tributo_Existe(r.tributoContrib))
        return erroTributosAliquotas("O código do tributo para contribuinte não existe.", kErroTributo, "C_TributoContrib");
    if (r.aliquotaNaoContrib.trimmed().isEmpty())
        return erroTributosAliquotas("A alíquota para não contribuinte deve ser informada.", kErroAliquota, "C_Aliq_nao_contrib");
    if (r.aliquotaFcp.trimmed().isEmpty())
        return erroTributosAliquotas("A alíquota do fundo de combate a pobreza deve ser informada.", kErroAliquota, "C_Aliq_FCP");
    return std::nullopt;
}

// A code above 0 updates that record; otherwise a new one is inserted and its number is handed
// back through r.
void Grava_AliquotaICMS(RegistroAliquotaICMS& r)
{
    // Built once for both branches below, so that an inclusion and an alteration are worded alike
    // in the audit.
    const QString historico = QStringLiteral(" / ") + r.uf + QStringLiteral(u" - ALÍQUOTA : ") + r.aliquotaContrib;
    UnidadeDeTrabalho unidade(QStringLiteral("GRAVAR ALIQUOTA ICMS"));
    int codigo = r.codigo;
    if (codigo > 0) {
        // The same condition serves the five updates, which change one column each; being in one
        // unit of work, they are committed together. Neither the code nor the branch is changed,
        // so the condition keeps matching the row throughout.
        const Condicao condicao(QStringLiteral("where CODIGO = ? AND CODIGO_FILIAL = ?"), { codigo, r.filial });
        AlteraRegistro(kAliquotas, QStringLiteral("UF"), r.uf, condicao, unidade);
        AlteraRegistro(kAliquotas, QStringLiteral("ALIQUOTA_CONTRIB"), taxa(r.aliquotaContrib), condicao, unidade);
        AlteraRegistro(
            kAliquotas, QStringLiteral("ALIQUOTA_NAO_CONTRIB"), taxa(r.aliquotaNaoContrib), condicao, unidade);
        AlteraRegistro(kAliquotas, QStringLiteral("CODIGO_TRIBUTO_CONTRIB"), r.tributoContrib, condicao, unidade);
        AlteraRegistro(kAliquotas, QStringLiteral("ALIQUOTA_FCP"), taxa(r.aliquotaFcp), condicao, unidade);
        Auditoria_Sistema(QStringLiteral("A"), QStringLiteral(u"ALTEROU ALÍQUOTA") + historico, unidade);
    } else {
        // The record number is drawn inside the unit of work, so the highest is read as it stands now.
        QSqlQuery maior = Executa_Select(QStringLiteral("select max(CODIGO) from ALIQ_ICMS"));
        // Numbers run across all branches: with 26 as the highest, the new record gets 27. On an
        // empty table max returns a row holding null, which converts to 0 and gives 1.
        codigo = (maior.next() ? maior.value(0).toInt() : 0) + 1;
        InsereRegisto(kAliquotas,
            { QStringLiteral("CODIGO"), QStringLiteral("UF"), QStringLiteral("ALIQUOTA_CONTRIB"),
                QStringLiteral("ALIQUOTA_NAO_CONTRIB"), QStringLiteral("CODIGO_TRIBUTO_CONTRIB"),
                QStringLiteral("ALIQUOTA_FCP"), QStringLiteral("CODIGO_FILIAL") },
            { codigo, r.uf, taxa(r.aliquotaContrib), taxa(r.aliquotaNaoContrib), r.tributoContrib, taxa(r.aliquotaFcp),
                r.filial },
            unidade);
        Auditoria_Sistema(QStringLiteral("I"), QStringLiteral(u"INCLUIU ALÍQUOTA") + historico, unidade);
    }
    unidade.commit();
    // Set after the commit, so a failure that leaves the function earlier does not make the
    // caller's record look stored; a second attempt would still insert.
    r.codigo = codigo;
}

void Exclui_AliquotaICMS(const RegistroAliquotaICMS& r)
{
    UnidadeDeTrabalho unidade(QStringLiteral("EXCLUIR ALIQUOTA ICMS"));
    // Written in the same unit of work as the deletion, so one commit covers both.
    Auditoria_Sistema(QStringLiteral("E"),
        QStringLiteral(u"EXCLUIU ALÍQUOTA / ") + r.uf + QStringLiteral(u" - ALÍQUOTA : ") + r.aliquotaContrib, unidade);
    ExcluiRegistro(kAliquotas,
        Condicao(QStringLiteral("where CODIGO = ? and CODIGO_FILIAL = ?"), { r.codigo, r.filial }), unidade);
    unidade.commit();
}

// Code and branch must both match. The result can be edited and passed to Grava_AliquotaICMS,
// where its code above 0 leads to an update.
std::optional<RegistroAliquotaICMS> Le_AliquotaICMS(int codigo, int filial)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select * from ALIQ_ICMS where CODIGO = ? and CODIGO_FILIAL = ?"), { codigo, filial });
    if (!q.next())
        return std::nullopt;
    RegistroAliquotaICMS r;
    r.codigo = codigo;
    r.filial = filial;
    // The select takes all columns, so the fields are located by name and a change in the table's
    // column order does no harm.
    r.uf = textoDoCampo(q, q.record().indexOf(QStringLiteral("UF")));
    r.aliquotaContrib = taxaNaTela(q, "ALIQUOTA_CONTRIB");
    r.aliquotaNaoContrib = taxaNaTela(q, "ALIQUOTA_NAO_CONTRIB");
    r.tributoContrib = textoDoCampo(q, q.record().indexOf(QStringLiteral("CODIGO_TRIBUTO_CONTRIB")));
    r.aliquotaFcp = taxaNaTela(q, "ALIQUOTA_FCP");
    return r;
}

} // namespace pellurix
