#include "sped/LayoutEfd.h"

#include <QHash>

namespace pellurix::sped {

namespace {

constexpr bool O = true; // required
constexpr bool OC = false; // required when the fact exists

CampoEfd txt(const char* nome, bool obrigatorio)
{
    return { nome, FormaCampo::Texto, 0, obrigatorio };
}
CampoEfd dig(const char* nome, bool obrigatorio)
{
    return { nome, FormaCampo::Digitos, 0, obrigatorio };
}
CampoEfd dat(const char* nome, bool obrigatorio)
{
    return { nome, FormaCampo::Data, 0, obrigatorio };
}
CampoEfd val(const char* nome, int casas, bool obrigatorio)
{
    return { nome, FormaCampo::Valor, casas, obrigatorio };
}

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
                txt("COD_LST", OC), val("ALIQ_ICMS", 2, OC) } },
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
                val("ALIQ_COFINS_QUANT", 4, OC), val("VL_COFINS", 2, OC), txt("COD_CTA", OC) } },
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
        { QStringLiteral("E116"),
            { txt("COD_OR", O), val("VL_OR", 2, O), dat("DT_VCTO", O), txt("COD_REC", O), txt("NUM_PROC", OC),
                txt("IND_PROC", OC), txt("PROC", OC), txt("TXT_COMPL", OC), dig("MES_REF", O) } },
        { QStringLiteral("E200"), { txt("UF", O), dat("DT_INI", O), dat("DT_FIN", O) } },
        { QStringLiteral("E210"),
            { txt("IND_MOV_ST", O), val("VL_SLD_CRED_ANT_ST", 2, O), val("VL_DEVOL_ST", 2, O),
                val("VL_RESSARC_ST", 2, O), val("VL_OUT_CRED_ST", 2, O), val("VL_AJ_CREDITOS_ST", 2, O),
                val("VL_RETENCAO_ST", 2, O), val("VL_OUT_DEB_ST", 2, O), val("VL_AJ_DEBITOS_ST", 2, O),
                val("VL_SLD_DEV_ANT_ST", 2, O), val("VL_DEDUCOES_ST", 2, O), val("VL_ICMS_RECOL_ST", 2, O),
                val("VL_SLD_CRED_ST_TRANSPORTAR", 2, O), val("DEB_ESP_ST", 2, O) } },
    };
    for (const char* abertura : { "0001", "C001", "D001", "E001", "G001", "H001", "1001", "9001" })
        r.append({ QString::fromLatin1(abertura), indMov });
    for (const char* total : { "0990", "C990", "D990", "E990", "G990", "H990", "1990", "9900", "9990", "9999" })
        r.append({ QString::fromLatin1(total), {} });
    return r;
}

} // namespace

const RegistroEfd* layoutDoRegistro(const QString& reg)
{
    static const QHash<QString, RegistroEfd> porNome = [] {
        QHash<QString, RegistroEfd> h;
        for (const RegistroEfd& r : registros())
            h.insert(r.reg, r);
        return h;
    }();
    const auto it = porNome.constFind(reg);
    return it == porNome.constEnd() ? nullptr : &it.value();
}

} // namespace pellurix::sped
