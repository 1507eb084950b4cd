/*
 * Writes the totals block of an NF-e into the shared Gerador from the values already held in
 * NFe.Total; nothing is summed here. The outer group calls three writers in turn, and as each
 * appends to the same text, the order of the calls is the order of the elements. The ICMS totals
 * go out for every note, while the service and withholding totals first look for a positive amount
 * and write nothing without one.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/escrita/NFeW.h"

namespace pellurix::dfe::nfe {

// The opening and closing wGrupo calls must stay paired around the three writers. ICMSTot is
// unconditional, so total has content even when the other two return at once.
void TNFeW::GerarGrupoTotal()
{
    Gerador.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    GerarGrupoICMSTot();
    GerarGrupoISSQNtot();
    GerarGrupoRetTrib();
    Gerador.wGrupo(QStringLiteral("/total"));
}

// Walks a table instead of making one call per field: a row holds what dec2 needs, and the loop
// writes the rows that the note's layout admits.
void TNFeW::GerarGrupoICMSTot()
{
    const TICMSTot& t = NFe.Total.ICMSTot;
    struct Valor {
        const char* tag;
        const char* id;
        // A pointer to member, not a value: the row names the field and t.*v.campo fetches it from
        // the note at hand, so one static table can serve every call.
        TDec4 TICMSTot::*campo;
        int ocorrencia;
        double versao; // written from this layout on
        const char* descricao;
    };
    // The single-phase quantities have two places here, four in the items.
    static const Valor valores[] = {
        { "vBC", "W03", &TICMSTot::vBC, 1, 0, "Valor da BC do ICMS" },
        { "vICMS", "W04", &TICMSTot::vICMS, 1, 0, "Valor do ICMS" },
        { "vICMSDeson", "W04a", &TICMSTot::vICMSDeson, 1, 3.1, "Valor do ICMS Desoneração" },
        { "vFCPUFDest", "W04c", &TICMSTot::vFCPUFDest, 0, 3.1, "Valor do ICMS" },
        { "vICMSUFDest", "W04e", &TICMSTot::vICMSUFDest, 0, 3.1, "Valor do ICMS" },
        { "vICMSUFRemet", "W04g", &TICMSTot::vICMSUFRemet, 0, 3.1, "Valor do ICMS" },
        { "vFCP", "W04h", &TICMSTot::vFCP, 1, 4, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)" },
        { "vBCST", "W05", &TICMSTot::vBCST, 1, 0, "Valor da BC do ICMS ST" },
        { "vST", "W06", &TICMSTot::vST, 1, 0, "Valor TOTAL Icms substituição Tributária" },
        { "vFCPST", "W06a", &TICMSTot::vFCPST, 1, 4, "Valor do FCP retido por Substituição Tributária" },
        { "vFCPSTRet", "W06b", &TICMSTot::vFCPSTRet, 1, 4, "Valor do FCP retido por Substituição Tributária" },
        { "qBCMono", "W06b1", &TICMSTot::qBCMono, 0, 4, "Quantidade tributada" },
        { "vICMSMono", "W06c", &TICMSTot::vICMSMono, 0, 4, "Valor do ICMS próprio" },
        { "qBCMonoReten", "W06c1", &TICMSTot::qBCMonoReten, 0, 4, "Quantidade tributada sujeita a retenção" },
        { "vICMSMonoReten", "W06d", &TICMSTot::vICMSMonoReten, 0, 4, "Valor do ICMS com retenção" },
        { "qBCMonoRet", "W06d1", &TICMSTot::qBCMonoRet, 0, 4, "Quantidade tributada retida anteriormente" },
        { "vICMSMonoRet", "W06e", &TICMSTot::vICMSMonoRet, 0, 4, "Valor do ICMS retido anteriormente" },
        { "vProd", "W07", &TICMSTot::vProd, 1, 0, "Valor Total Bruto dos Produtos ou Serviços" },
        { "vFrete", "W08", &TICMSTot::vFrete, 1, 0, "Valor Total do Frete" },
        { "vSeg", "W09", &TICMSTot::vSeg, 1, 0, "Valor Total do Seguro" },
        { "vDesc", "W10", &TICMSTot::vDesc, 1, 0, "Valor do desconto" },
        { "vII", "W11", &TICMSTot::vII, 1, 0, "Valor do Imposto de Importação" },
        { "vIPI", "W12", &TICMSTot::vIPI, 1, 0, "Valor do Imposto sobre Produtos Industrializados" },
        { "vIPIDevol", "W12a", &TICMSTot::vIPIDevol, 1, 4, "Valor do IPI Devolvido" },
        { "vPIS", "W13", &TICMSTot::vPIS, 1, 0, "Valor do PIS" },
        { "vCOFINS", "W14", &TICMSTot::vCOFINS, 1, 0, "Valor do COFINS" },
        { "vOutro", "W15", &TICMSTot::vOutro, 1, 0, "Outras Despesas Acessórias" },
        { "vNF", "W16", &TICMSTot::vNF, 1, 0, "Valor Total do DF-e" },
        { "vTotTrib", "W16a", &TICMSTot::vTotTrib, 0, 0, "Valor Aproximado Total de Tributos" },
    };
    Gerador.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    // Rows go out in table order, so a new row must stand where the layout wants its element. With
    // layout 3.10 the rows marked 0 and 3.1 pass and those marked 4 are skipped: vICMSDeson is
    // written, vFCP is not. The descriptions have accents and need fromUtf8; the tags and ids are
    // plain ASCII.
    for (const Valor& v : valores)
        if (versaoAPartirDe(v.versao))
            dec2(QLatin1String(v.id), QLatin1String(v.tag), 15, v.ocorrencia, t.*v.campo,
                QString::fromUtf8(v.descricao));
    Gerador.wGrupo(QStringLiteral("/ICMSTot"));
}

void TNFeW::GerarGrupoISSQNtot()
{
    const TISSQNtot& t = NFe.Total.ISSQNtot;
    // These five amounts alone decide whether the group exists. The fields further down do not
    // count: with vISSRet filled and these five at zero, nothing is written. The test must come
    // before the group is opened.
    if (!t.vServ.positivo() && !t.vBC.positivo() && !t.vISS.positivo() && !t.vPIS.positivo() && !t.vCOFINS.positivo())
        return;
    Gerador.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
    dec2(QStringLiteral("W18"), QStringLiteral("vServ"), 15, 0, t.vServ,
        QStringLiteral("Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"));
    dec2(QStringLiteral("W19"), QStringLiteral("vBC"), 15, 0, t.vBC, QStringLiteral("Valor da BC do ICMS"));
    dec2(
        QStringLiteral("W20"), QStringLiteral("vISS"), 15, 0, t.vISS, QStringLiteral("Valor do Imposto sobre Serviço"));
    dec2(QStringLiteral("W21"), QStringLiteral("vPIS"), 15, 0, t.vPIS, QStringLiteral("Valor do PIS"));
    dec2(QStringLiteral("W22"), QStringLiteral("vCOFINS"), 15, 0, t.vCOFINS, QStringLiteral("Valor do COFINS"));
    // Before layout 3.10 the group ends at vCOFINS. In this part dCompet is passed with occurrence
    // 1, the amounts with 0.
    if (versaoAPartirDe(3.1)) {
        data(QStringLiteral("W22a"), QStringLiteral("dCompet"), 1, t.dCompet,
            QStringLiteral("Data da Prestação do Serviço"));
        dec2(QStringLiteral("W22b"), QStringLiteral("vDeducao"), 15, 0, t.vDeducao, QStringLiteral("Valor da Dedução"));
        dec2(
            QStringLiteral("W22c"), QStringLiteral("vOutro"), 15, 0, t.vOutro, QStringLiteral("Valor Outras Deduções"));
        dec2(QStringLiteral("W22d"), QStringLiteral("vDescIncond"), 15, 0, t.vDescIncond,
            QStringLiteral("Valor Desconto Incondicionado"));
        dec2(QStringLiteral("W22e"), QStringLiteral("vDescCond"), 15, 0, t.vDescCond,
            QStringLiteral("Valor Desconto Condicionado"));
        dec2(QStringLiteral("W22f"), QStringLiteral("vISSRet"), 15, 0, t.vISSRet, QStringLiteral("Valor Retenção ISS"));
        // rtNenhum means no special regime; the element is then left out instead of being sent
        // with a code for none.
        if (t.cRegTrib != TdfxCRegTrib::rtNenhum)
            texto(QStringLiteral("W22g"), QStringLiteral("cRegTrib"), 1, 1, 0, RegTribISSQNToStr(t.cRegTrib),
                QStringLiteral("Código do Regime Especial de Tributação"));
    }
    Gerador.wGrupo(QStringLiteral("/ISSQNtot"));
}

// Goes over one table twice, first to decide and then to write, so a row added to it counts in
// both the test and the output.
void TNFeW::GerarGrupoRetTrib()
{
    const TretTrib& r = NFe.Total.retTrib;
    struct Valor {
        const char* tag;
        const char* id;
        TDec4 TretTrib::*campo;
        const char* descricao;
    };
    static const Valor valores[] = {
        { "vRetPIS", "W24", &TretTrib::vRetPIS, "Valor Retido do PIS" },
        { "vRetCOFINS", "W25", &TretTrib::vRetCOFINS, "Valor Retido do COFINS" },
        { "vRetCSLL", "W26", &TretTrib::vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO" },
        { "vBCIRRF", "W27", &TretTrib::vBCIRRF, "Base de Cálculo do IRRF" },
        { "vIRRF", "W28", &TretTrib::vIRRF, "Valor do Imposto de Renda Retido na Fonte" },
        { "vBCRetPrev", "W29", &TretTrib::vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social" },
        { "vRetPrev", "W30", &TretTrib::vRetPrev, "Valor da Retenção da Previdência Social" },
    };
    bool algum = false;
    // One positive amount is enough. With vRetPIS at 0 and vIRRF at 15.00, algum turns true at the
    // fifth row and stays true, since the || no longer looks at later amounts.
    for (const Valor& v : valores)
        algum = algum || (r.*v.campo).positivo();
    if (!algum)
        return;
    Gerador.wGrupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
    for (const Valor& v : valores)
        dec2(QLatin1String(v.id), QLatin1String(v.tag), 15, 0, r.*v.campo, QString::fromUtf8(v.descricao));
    Gerador.wGrupo(QStringLiteral("/retTrib"));
}

} // namespace pellurix::dfe::nfe
