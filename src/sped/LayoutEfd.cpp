/*
 * Keeps one table of records in their newest shape and one of layout versions, and answers what a
 * given version writes by filtering the first. Every field and record carries the version it
 * starts from; layoutDoRegistro drops the later fields and valoresNaVersao drops the values in the
 * same positions, so both must be asked for the same version to stay in step. Fields are matched
 * to values by position alone, which makes their order in the table part of the contract. A new
 * field therefore goes in its layout position, with its first version, and the lists of values
 * given for that record must change with it.
 */
#include "sped/LayoutEfd.h"

#include <QHash>

namespace pellurix::sped {

namespace {

constexpr bool O = true; // required
constexpr bool OC = false; // required when the fact exists

// The number of places matters only to a Valor, so the builders of the other forms pass 0. The
// final 0 puts the field in every version unless desde raises it.
CampoEfd txt(const char* nome, bool obrigatorio)
{
    return { nome, FormaCampo::Texto, 0, obrigatorio, 0 };
}
CampoEfd dig(const char* nome, bool obrigatorio)
{
    return { nome, FormaCampo::Digitos, 0, obrigatorio, 0 };
}
CampoEfd dat(const char* nome, bool obrigatorio)
{
    return { nome, FormaCampo::Data, 0, obrigatorio, 0 };
}
CampoEfd val(const char* nome, int casas, bool obrigatorio)
{
    return { nome, FormaCampo::Valor, casas, obrigatorio, 0 };
}
// Works on a copy and returns it, so it can wrap any builder inside the table: desde(dig("CEST",
// OC), kVersaoCest) is an optional field of digits that exists from version 11 on.
CampoEfd desde(CampoEfd campo, int versao)
{
    campo.desde = versao;
    return campo;
}

// The obligations to pay of E116 (own ICMS) and E250 (ICMS ST) share their fields.
QList<CampoEfd> camposDaObrigacao()
{
    // MES_REF is made of digits and not a date because it has a month and a year but no day, which
    // the date form requires.
    return { txt("COD_OR", O), val("VL_OR", 2, O), dat("DT_VCTO", O), txt("COD_REC", O), txt("NUM_PROC", OC),
        txt("IND_PROC", OC), txt("PROC", OC), txt("TXT_COMPL", OC), dig("MES_REF", O) };
}

// Builds the whole table in its newest shape, without REG in the field lists. Where a record takes
// either a CNPJ or a CPF, both are marked OC: the flag speaks of one field alone and cannot demand
// one of the two.
QList<RegistroEfd> registros()
{
    const QList<CampoEfd> indMov { dig("IND_MOV", O) };
    QList<RegistroEfd> r {
        { QStringLiteral("0000"),
            { dig("COD_VER", O), dig("COD_FIN", O), dat("DT_INI", O), dat("DT_FIN", O), txt("NOME", O), dig("CNPJ", OC),
                dig("CPF", OC), txt("UF", O), txt("IE", O), dig("COD_MUN", O), txt("IM", OC), txt("SUFRAMA", OC),
                txt("IND_PERFIL", O), dig("IND_ATIV", O) } },
        { QStringLiteral("0005"),
            { txt("FANTASIA", O), dig("CEP", O), txt("END", O), txt("NUM", OC), txt("COMPL", OC), txt("BAIRRO", O),
                txt("FONE", OC), txt("FAX", OC), txt("EMAIL", OC) } },
        { QStringLiteral("0100"),
            { txt("NOME", O), dig("CPF", O), txt("CRC", O), dig("CNPJ", OC), dig("CEP", OC), txt("END", OC),
                txt("NUM", OC), txt("COMPL", OC), txt("BAIRRO", OC), txt("FONE", OC), txt("FAX", OC), txt("EMAIL", OC),
                dig("COD_MUN", OC) } },
        { QStringLiteral("0150"),
            { txt("COD_PART", O), txt("NOME", O), dig("COD_PAIS", O), dig("CNPJ", OC), dig("CPF", OC), txt("IE", OC),
                dig("COD_MUN", OC), txt("SUFRAMA", OC), txt("END", O), txt("NUM", OC), txt("COMPL", OC),
                txt("BAIRRO", OC) } },
        { QStringLiteral("0190"), { txt("UNID", O), txt("DESCR", O) } },
        { QStringLiteral("0200"),
            { txt("COD_ITEM", O), txt("DESCR_ITEM", O), txt("COD_BARRA", OC), txt("COD_ANT_ITEM", OC),
                txt("UNID_INV", OC), dig("TIPO_ITEM", O), txt("COD_NCM", OC), txt("EX_IPI", OC), dig("COD_GEN", OC),
                txt("COD_LST", OC), val("ALIQ_ICMS", 2, OC), desde(dig("CEST", OC), kVersaoCest) } },
        { QStringLiteral("0400"), { txt("COD_NAT", O), txt("DESCR_NAT", O) } },
        { QStringLiteral("0500"),
            { dat("DT_ALT", O), txt("COD_NAT_CC", O), txt("IND_CTA", O), dig("NIVEL", O), txt("COD_CTA", O),
                txt("NOME_CTA", O) } },
        { QStringLiteral("C100"),
            { txt("IND_OPER", O), txt("IND_EMIT", O), txt("COD_PART", OC), txt("COD_MOD", O), dig("COD_SIT", O),
                txt("SER", OC), dig("NUM_DOC", O), dig("CHV_NFE", OC), dat("DT_DOC", OC), dat("DT_E_S", OC),
                val("VL_DOC", 2, OC), txt("IND_PGTO", OC), val("VL_DESC", 2, OC), val("VL_ABAT_NT", 2, OC),
                val("VL_MERC", 2, OC), txt("IND_FRT", OC), val("VL_FRT", 2, OC), val("VL_SEG", 2, OC),
                val("VL_OUT_DA", 2, OC), val("VL_BC_ICMS", 2, OC), val("VL_ICMS", 2, OC), val("VL_BC_ICMS_ST", 2, OC),
                val("VL_ICMS_ST", 2, OC), val("VL_IPI", 2, OC), val("VL_PIS", 2, OC), val("VL_COFINS", 2, OC),
                val("VL_PIS_ST", 2, OC), val("VL_COFINS_ST", 2, OC) } },
        { QStringLiteral("C170"),
            { dig("NUM_ITEM", O), txt("COD_ITEM", O), txt("DESCR_COMPL", OC), val("QTD", 5, O), txt("UNID", O),
                val("VL_ITEM", 2, O), val("VL_DESC", 2, OC), txt("IND_MOV", O), dig("CST_ICMS", O), dig("CFOP", O),
                txt("COD_NAT", OC), val("VL_BC_ICMS", 2, OC), val("ALIQ_ICMS", 2, OC), val("VL_ICMS", 2, OC),
                val("VL_BC_ICMS_ST", 2, OC), val("ALIQ_ST", 2, OC), val("VL_ICMS_ST", 2, OC), txt("IND_APUR", OC),
                txt("CST_IPI", OC), txt("COD_ENQ", OC), val("VL_BC_IPI", 2, OC), val("ALIQ_IPI", 2, OC),
                val("VL_IPI", 2, OC), dig("CST_PIS", OC), val("VL_BC_PIS", 2, OC), val("ALIQ_PIS", 4, OC),
                val("QUANT_BC_PIS", 3, OC), val("ALIQ_PIS_QUANT", 4, OC), val("VL_PIS", 2, OC), dig("CST_COFINS", OC),
                val("VL_BC_COFINS", 2, OC), val("ALIQ_COFINS", 4, OC), val("QUANT_BC_COFINS", 3, OC),
                val("ALIQ_COFINS_QUANT", 4, OC), val("VL_COFINS", 2, OC), txt("COD_CTA", OC),
                desde(val("VL_ABAT_NT", 2, OC), kVersaoAbatimentoItem) } },
        { QStringLiteral("C190"),
            { dig("CST_ICMS", O), dig("CFOP", O), val("ALIQ_ICMS", 2, OC), val("VL_OPR", 2, O), val("VL_BC_ICMS", 2, O),
                val("VL_ICMS", 2, O), val("VL_BC_ICMS_ST", 2, O), val("VL_ICMS_ST", 2, O), val("VL_RED_BC", 2, O),
                val("VL_IPI", 2, O), txt("COD_OBS", OC) } },
        { QStringLiteral("E100"), { dat("DT_INI", O), dat("DT_FIN", O) } },
        { QStringLiteral("E110"),
            { val("VL_TOT_DEBITOS", 2, O), val("VL_AJ_DEBITOS", 2, O), val("VL_TOT_AJ_DEBITOS", 2, O),
                val("VL_ESTORNOS_CRED", 2, O), val("VL_TOT_CREDITOS", 2, O), val("VL_AJ_CREDITOS", 2, O),
                val("VL_TOT_AJ_CREDITOS", 2, O), val("VL_ESTORNOS_DEB", 2, O), val("VL_SLD_CREDOR_ANT", 2, O),
                val("VL_SLD_APURADO", 2, O), val("VL_TOT_DED", 2, O), val("VL_ICMS_RECOLHER", 2, O),
                val("VL_SLD_CREDOR_TRANSPORTAR", 2, O), val("DEB_ESP", 2, O) } },
        { QStringLiteral("E116"), camposDaObrigacao() },
        { QStringLiteral("E200"), { txt("UF", O), dat("DT_INI", O), dat("DT_FIN", O) } },
        { QStringLiteral("E210"),
            { txt("IND_MOV_ST", O), val("VL_SLD_CRED_ANT_ST", 2, O), val("VL_DEVOL_ST", 2, O),
                val("VL_RESSARC_ST", 2, O), val("VL_OUT_CRED_ST", 2, O), val("VL_AJ_CREDITOS_ST", 2, O),
                val("VL_RETENCAO_ST", 2, O), val("VL_OUT_DEB_ST", 2, O), val("VL_AJ_DEBITOS_ST", 2, O),
                val("VL_SLD_DEV_ANT_ST", 2, O), val("VL_DEDUCOES_ST", 2, O), val("VL_ICMS_RECOL_ST", 2, O),
                val("VL_SLD_CRED_ST_TRANSPORTAR", 2, O), val("DEB_ESP_ST", 2, O) } },
        { QStringLiteral("E250"), camposDaObrigacao() },
        { QStringLiteral("1010"),
            { txt("IND_EXP", O), txt("IND_CCRF", O), txt("IND_COMB", O), txt("IND_USINA", O), txt("IND_VA", O),
                txt("IND_EE", O), txt("IND_CART", O), txt("IND_FORM", O), txt("IND_AER", O),
                desde(txt("IND_GIAF1", O), kVersaoIndicadoresGiaf), desde(txt("IND_GIAF3", O), kVersaoIndicadoresGiaf),
                desde(txt("IND_GIAF4", O), kVersaoIndicadoresGiaf),
                desde(txt("IND_REST_RESSARC_COMPL_ICMS", O), kVersaoIndicadorRessarcimento) },
            kVersaoRegistro1010 },
    };
    // These opening records exist in every version and differ only in name, so they share the
    // single IND_MOV field. Those of blocks B and K stay out of the loop because they need a
    // starting version.
    for (const char* abertura : { "0001", "C001", "D001", "E001", "G001", "H001", "1001", "9001" })
        r.append({ QString::fromLatin1(abertura), indMov });
    for (const char* total : { "0990", "C990", "D990", "E990", "G990", "H990", "1990", "9900", "9990", "9999" })
        r.append({ QString::fromLatin1(total), {} });
    // The starting versions are the constants that blocosDaVersao also tests, so a block and its
    // opening and closing records appear together. With no version here, layoutDoRegistro would
    // offer K001 for a version 9 file, whose block list has no K.
    r.append({ QStringLiteral("B001"), indMov, kVersaoBlocoB });
    r.append({ QStringLiteral("B990"), {}, kVersaoBlocoB });
    r.append({ QStringLiteral("K001"), indMov, kVersaoBlocoK });
    r.append({ QStringLiteral("K990"), {}, kVersaoBlocoK });
    return r;
}

// The table is built on the first call and then shared for the life of the program. A later insert
// under the same name replaces the earlier one, so a record must appear only once in registros.
const QHash<QString, RegistroEfd>& registrosPorNome()
{
    static const QHash<QString, RegistroEfd> porNome = [] {
        QHash<QString, RegistroEfd> h;
        for (const RegistroEfd& r : registros())
            h.insert(r.reg, r);
        return h;
    }();
    return porNome;
}

} // namespace

// The second number runs one behind the version: version 1 is shown as 1.00 and version 19 as
// 1.18.
QString VersaoLeiaute::descricao() const
{
    return QStringLiteral("%1 - versão 1.%2 (a partir de %3)")
        .arg(codigo())
        .arg(numero - 1, 2, 10, QLatin1Char('0'))
        .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")));
}

// The order is relied on: versaoDoPeriodo keeps the last match, so a new version goes at the end.
// The year alone does not settle the version, since 4 and 7 start on the first of July.
const QList<VersaoLeiaute>& versoesLeiaute()
{
    // COD_VER and the first day of its periods; the last one holds until the next is published.
    static const QList<VersaoLeiaute> versoes {
        { 1, QDate(2008, 1, 1) },
        { 2, QDate(2009, 1, 1) },
        { 3, QDate(2010, 1, 1) },
        { 4, QDate(2010, 7, 1) },
        { 5, QDate(2011, 1, 1) },
        { 6, QDate(2012, 1, 1) },
        { 7, QDate(2012, 7, 1) },
        { 8, QDate(2014, 1, 1) },
        { 9, QDate(2015, 1, 1) },
        { 10, QDate(2016, 1, 1) },
        { 11, QDate(2017, 1, 1) },
        { 12, QDate(2018, 1, 1) },
        { 13, QDate(2019, 1, 1) },
        { 14, QDate(2020, 1, 1) },
        { 15, QDate(2021, 1, 1) },
        { 16, QDate(2022, 1, 1) },
        { 17, QDate(2023, 1, 1) },
        { 18, QDate(2024, 1, 1) },
        { 19, QDate(2025, 1, 1) },
        { 20, QDate(2026, 1, 1) },
    };
    return versoes;
}

// Each version that has already started replaces the one before it, so the newest remains. For
// 15/08/2010 versions 1 to 4 match and 5, from 01/01/2011, does not, which gives 4. An invalid
// date or one before 2008 matches nothing, and a date after the last start gets the last version.
std::optional<VersaoLeiaute> versaoDoPeriodo(const QDate& inicio)
{
    std::optional<VersaoLeiaute> achada;
    for (const VersaoLeiaute& v : versoesLeiaute())
        if (inicio.isValid() && v.inicio <= inicio)
            achada = v;
    return achada;
}

// Spaces around the code are ignored, but its zeros are not: " 018 " is found and "18" is not,
// because codigo() always pads to three digits.
std::optional<VersaoLeiaute> versaoDoCodigo(const QString& codigo)
{
    for (const VersaoLeiaute& v : versoesLeiaute())
        if (v.codigo() == codigo.trimmed())
            return v;
    return std::nullopt;
}

// B has to stand between 0 and C, and K between H and 1, hence the list built in pieces. Version 9
// gives 0 C D E G H 1 9, versions 10 to 12 add K, and from 13 on B is there as well.
QList<QChar> blocosDaVersao(int versao)
{
    QList<QChar> blocos { QLatin1Char('0') };
    if (versao >= kVersaoBlocoB)
        blocos << QLatin1Char('B');
    blocos << QLatin1Char('C') << QLatin1Char('D') << QLatin1Char('E') << QLatin1Char('G') << QLatin1Char('H');
    if (versao >= kVersaoBlocoK)
        blocos << QLatin1Char('K');
    blocos << QLatin1Char('1') << QLatin1Char('9');
    return blocos;
}

std::optional<RegistroEfd> layoutDoRegistro(const QString& reg, int versao)
{
    const auto it = registrosPorNome().constFind(reg);
    if (it == registrosPorNome().constEnd() || it->desde > versao)
        return std::nullopt;
    // The table is shared by all callers, so the fields are removed from a copy.
    RegistroEfd r = *it;
    // Record 1010 shows the effect: nine indicators in version 12, twelve in 13 with the three
    // GIAF ones, thirteen from 14 on. In 0200, version 10 loses CEST and keeps eleven fields.
    r.campos.removeIf([versao](const CampoEfd& c) { return c.desde > versao; });
    return r;
}

// Goes to the full table and not through layoutDoRegistro, because the position of each value
// refers to the newest field list. Whether the record itself exists in the version is not tested:
// 1010 asked for version 9 still returns its nine oldest values. An unknown record gets its values
// back untouched.
QStringList valoresNaVersao(const QString& reg, int versao, const QStringList& valoresDaUltima)
{
    const auto it = registrosPorNome().constFind(reg);
    if (it == registrosPorNome().constEnd())
        return valoresDaUltima;
    QStringList valores;
    // Values beyond the last field are kept, so a list that is too long stays too long in the
    // result and is not quietly cut to fit.
    for (qsizetype i = 0; i < valoresDaUltima.size(); ++i)
        if (i >= it->campos.size() || it->campos.at(i).desde <= versao)
            valores << valoresDaUltima.at(i);
    return valores;
}

} // namespace pellurix::sped
