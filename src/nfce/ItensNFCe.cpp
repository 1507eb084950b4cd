/*
 * Turns the product and service lines of a stored NFC-e into the item groups of the XML model. The
 * configuration is read once into a struct that both fillers take by const reference. The product
 * filler checks all its lines, works out discounts and additions over the whole list, then writes
 * item by item and returns the ICMS sums. The service filler continues the numbering, so it runs
 * after the products. Both write into the same note, whose environment must already be set, and
 * its recipient too for the freight check. A standard exception in either comes out as one Erro
 * naming the routine.
 */
#include "nfce/ItensNFCe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "nfce/PisCofinsCombustivelNFCe.h"
#include "nfce/TotaisNFCe.h"
#include "nfce/TributacaoICMS.h"
#include "nfce/ValidacoesNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/RamoServico.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QFileInfo>
#include <QLocale>

namespace pellurix {

using dfe::nfe::TDetCollectionItem;
using dfe::nfe::TNFe;

namespace {

// Multiplying by this turns a percentage into a fraction, so a rate of 18 becomes 0.18. It is
// built from text to stay an exact decimal.
const Decimal kPorCento = Decimal::fromString(u"0.01");

// Rounds halves up: 1.125 becomes 1.13. The ICMS amount of an item does not go through here,
// because it rounds halves to even.
Decimal centavos(const Decimal& v)
{
    return v.arredondado(2, Arredondamento::MeioParaCima);
}

// An amount as the item filler hands it to the ICMS strategies: "##0.00" with a decimal comma.
QString texto(const Decimal& v, int casas = 2)
{
    return v.toString(casas, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "5.102" becomes "5102". Outer blanks, points and commas are removed; any other character stays
// in the result.
QString cfopDigitos(const QString& cfop)
{
    QString c = cfop.trimmed();
    c.remove(QLatin1Char('.'));
    c.remove(QLatin1Char(','));
    return c;
}

// Reads a setting of the given branch and strips outer blanks, so callers can compare the text
// directly, as with "S" or "1".
QString lerFilial(const char* chave, const QString& filial)
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), filial, false).trimmed();
}

// Depends on the environment already written in the note, so Ide must be filled before the items
// are.
bool homologacao(const TNFe& nfe)
{
    return nfe.Ide.tpAmb == dfe::TdfxTipoAmbiente::taHomologacao;
}

// The number of places a unit price shows, between 2 and 10.
Decimal precoComCasas(const Decimal& preco)
{
    const Decimal n = preco.normalizado();
    // The clamp lifts a scale of 0 or 1 to 2, so 3.5 becomes 3.50; a scale of 5 is kept, and one
    // of 12 is cut to 10.
    return n.comEscala(std::clamp(n.escala(), 2, 10));
}

// Shared by product lines taxed as services and by the service lines. It clears the ICMS amount of
// the item and leaves base, rate and tax to the caller. It also writes two fields of the note
// itself, dCompet and the issuer's IM; they get the same values at every call, so repeating it for
// several items changes nothing.
void preencheIssqn(const ConfiguracaoItensNFCe& cfg, TDetCollectionItem& det, const QString& cListServ, TNFe& nfe)
{
    bool ok = false;
    det.Imposto.ICMS.vICMS = Decimal();
    auto& iss = det.Imposto.ISSQN;
    iss.cMunFG = cfg.codigoMunicipio;
    iss.cListServ = cListServ;
    iss.indISS = dfe::StrToindISS(ok, QStringLiteral("1"));
    iss.indIncentivo = dfe::StrToindIncentivo(ok, QStringLiteral("2"));
    nfe.Total.ISSQNtot.dCompet = cfg.competencia;
    nfe.Emit.IM = QStringLiteral("ISENTO");
}

// Both texts go into a single arg call, which replaces the markers in one pass, so a "%1" inside
// the technical message is not taken for a marker. It does not return, so callers need no code
// after it.
[[noreturn]] void falha(const char* rotina, const QString& mensagem)
{
    throw Erro(QStringLiteral("Erro ao gerar os dados do NFCe(%1). Informações Técnicas do Erro: %2")
                   .arg(QLatin1String(rotina), mensagem));
}

} // namespace

ConfiguracaoItensNFCe Le_Configuracao_Itens_NFCe(const QString& filial)
{
    ConfiguracaoItensNFCe c;
    // The logged branch serves a single setting below, the zeroed PIS base; the other settings
    // come from the branch passed in, which may be a different one.
    const QString logada = QString::number(sessao().iCodigoFilial);
    c.item.crt = lerFilial("Nota_Fiscal_Eletronica_CRT", filial);
    c.item.ufEmpresa = lerFilial("EMPRESA-UF", filial);
    c.item.codigoGarcom = lerFilial("PEDIDO-COD_PROD_REF_SERVICO_GARCON", filial);
    // A code that is not a number becomes 0 here without an error.
    c.codigoMunicipio = lerFilial("EMPRESA-CIDADE-CODIGO", filial).toInt();
    c.ramoServico = lerFilial("OS-RAMO_SERVICO", filial);
    c.pisBaseZerada = lerFilial("NFE_SIMPLES_PIS_BC_ZERADA", logada) == QStringLiteral("S");
    // The presence of the file alone decides; its content is not read.
    c.usarCestNao
        = QFileInfo::exists(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("USAR_CEST.NAO")));
    // The issuer of the note, not the branch the user is logged on.
    c.cnpjEmpresa = Somente_Digitos(lerFilial("EMPRESA-CGC", filial));
    c.nomeEmpresa = lerFilial("Empresa-Nome", filial);
    // Taken once with the settings, so the items filled from this configuration share one date
    // even if the day turns meanwhile.
    c.competencia = plataforma::hoje();
    c.aliquotasTributos = Le_Aliquotas_Aproximadas(filial);
    return c;
}

// Carries over just what the tax rules work on. Description, NCM, barcode and the PIS/COFINS
// values stay in the product line, which is why the filler walks both lists with the same index.
LinhaItemNFCe LinhaItem(const LinhaProdutoNFCe& p)
{
    LinhaItemNFCe l;
    l.codigoProduto = p.codigoProduto;
    l.cfopItens = p.cfopItens;
    l.situacaoTrib = p.situacaoTrib;
    l.csosn = p.csosn;
    l.csosnParaDentro = p.csosnParaDentro;
    l.aliquotaIcms = p.aliquotaIcms;
    l.reducaoBase = p.reducaoBase;
    l.valorTotal = p.valorTotal;
    l.valorComDesconto = p.valorComDesconto;
    l.acrescimo = p.acrescimo;
    return l;
}

// The result keeps the order of the products, and the item filler relies on that when it picks the
// discount by position.
QList<LinhaTotalNFCe> LinhasTotalNFCe(const DocumentoNFCe& doc, const ContextoItemNFCe& c)
{
    QList<LinhaItemNFCe> linhas;
    for (const LinhaProdutoNFCe& p : doc.produtos)
        linhas << LinhaItem(p);
    // Worked out over the whole list in one call, since the share of one item can depend on the
    // others; calling it line by line would lose the residue.
    const QList<Decimal> descontos = DescontosItensNFCe(linhas);
    QList<LinhaTotalNFCe> totais;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaItemNFCe& l = linhas[i];
        // The values are matched to the fields by position. Neighbouring ones share a type, so two
        // swapped values would still compile and reach the totals unnoticed.
        totais << LinhaTotalNFCe { l.valorTotal, l.valorComDesconto, l.reducaoBase, l.aliquotaIcms, l.situacaoTrib,
            CSOSN_Item(c, l), l.cfopItens, CFOP_Item(c, l), ItemComoServicoNFCe(c, l), descontos[i] };
    }
    return totais;
}

// The checks run before the first item is created, so a line they refuse adds no item to the note.
// An exception later in the loop leaves the items already added in place. The sums returned cover
// the lines taxed by ICMS; lines treated as services add nothing to them.
SomasItensNFCe DadosDoItemDFX(const DocumentoNFCe& doc, const ConfiguracaoItensNFCe& cfg, TNFe& nfe)
{
    SomasItensNFCe somas;
    try {
        QList<ItemValidadoNFCe> validados;
        QList<LinhaItemNFCe> linhas;
        for (const LinhaProdutoNFCe& p : doc.produtos) {
            validados << ItemValidadoNFCe { p.codigoProduto, p.codigoBarra, p.ncm, p.enviarCodigoBarras };
            linhas << LinhaItem(p);
        }
        // The checks run in turn and the first that fails stops the rest. Its short message
        // becomes the technical part of the final error.
        if (!Valida_NCM_Itens(validados))
            throw Erro(QStringLiteral("Erro no NCM"));
        if (!Valida_Codigos_Barras(validados))
            throw Erro(QStringLiteral("Erro no EAN"));
        // The freight warning is told once for the note, not once per item.
        if (!doc.produtos.isEmpty() && !Valida_Frete_Consumidor(doc.frete, nfe.Dest.CNPJCPF, nfe.Dest, nfe.Dest.xNome))
            throw Erro(QStringLiteral("Erro no Frete"));

        const QList<LinhaTotalNFCe> linhasTotal = LinhasTotalNFCe(doc, cfg.item);
        const QList<Decimal> acrescimos = AcrescimosItensNFCe(cfg.item, linhas, doc.acrescimo);
        // Comes from the same lines that supply the item discounts, and is compared after the loop
        // with the sum of the item bases.
        const Decimal baseTotal = Base_ICMS_Total(linhasTotal, cfg.item.crt);
        const Decimal freteItem = FreteItemNFCe(doc.frete, int(doc.produtos.size()));
        const QString cListServ = Item_Lista_Servico(cfg.ramoServico);
        Decimal somaBases;
        // Points into the note's item collection while later items are still being added, so it
        // needs the collection to keep existing items at the same address as it grows.
        TDetCollectionItem* ultimaComBase = nullptr;
        Decimal baseUltima;
        bool ok = false;

        for (qsizetype i = 0; i < doc.produtos.size(); ++i) {
            const LinhaProdutoNFCe& p = doc.produtos[i];
            const LinhaItemNFCe& l = linhas[i];
            const int n = int(i) + 1;
            const QString cst = CST_Item(cfg.item, l);
            const QString csosn = CSOSN_Item(cfg.item, l);
            const QString cfop = cfopDigitos(p.cfopItens);
            TDetCollectionItem& det = nfe.Det.New();
            auto& prod = det.Prod;
            prod.nItem = n;
            prod.cProd = p.codigoProduto.trimmed().left(12);
            const QString ean = CodigoBarrasItemNFCe(p.enviarCodigoBarras == QStringLiteral("S"), p.codigoBarra);
            prod.cEAN = ean;
            prod.cEANTrib = ean;
            prod.xProd = DescricaoItemNFCe(cfg.item, l, p.nome, n, homologacao(nfe));
            prod.NCM = NcmItemNFCe(cfg.item, l, p.ncm);
            prod.CFOP = cfop;
            prod.uCom = p.medida;
            prod.uTrib = p.medida;
            prod.qCom = p.qtde;
            prod.qTrib = p.qtde;
            prod.vUnCom = p.valorUnitario;
            // The commercial price goes out as stored, while the taxable one is brought to between
            // 2 and 10 places.
            prod.vUnTrib = precoComCasas(p.valorUnitario);
            prod.vProd = centavos(p.valorTotal);
            prod.indTot = dfe::StrToindTot(ok, QStringLiteral("1"));
            prod.CEST = CestItemNFCe(cfop, doc.destinatario.icmsSubst, cst, csosn, cfg.usarCestNao);

            // The approximate taxes are taken on the gross value of the line, before its discount.
            det.Imposto.vTotTrib = Tributos_Aproximados(p.valorTotal, cfg.aliquotasTributos).total();
            det.Imposto.ICMS.orig = dfe::StrToOrig(ok, Origem_Item(l));
            // Taken from the list the totals use, not recalculated, so item and total cannot drift
            // apart. A zero discount leaves vDesc unset.
            const Decimal& desconto = linhasTotal[i].desconto;
            if (!desconto.isZero())
                prod.vDesc = desconto;
            if (freteItem > Decimal(0))
                prod.vFrete = freteItem;
            if (CfopCombustivelNFCe(cfop))
                PreencheCombustivelNFCe(p.codigoProduto, { p.anpCodigo, p.anpDescricao }, cfg.item.ufEmpresa, det);

            const bool servico = ItemComoServicoNFCe(cfg.item, l);
            // Stays zero for a service and for CST 40, so those lines add nothing to the sum of
            // bases and are not chosen for the correction after the loop.
            Decimal baseItem;
            if (servico) {
                preencheIssqn(cfg, det, cListServ, nfe);
                auto& iss = det.Imposto.ISSQN;
                iss.vBC = p.valorComDesconto;
                iss.vAliq = centavos(p.aliquotaIcms);
                // The tax falls on the value after discount: 80.00 at 5 gives 80 x 5 x 0.01 =
                // 4.00.
                iss.vISSQN = centavos(p.valorComDesconto * p.aliquotaIcms * kPorCento);
                // The test uses the rounded amount, so an addition of 0.004 counts as none, but
                // the value stored is the unrounded one.
                if (!centavos(p.acrescimo).isZero())
                    iss.vOutro = p.acrescimo;
            } else {
                auto& icms = det.Imposto.ICMS;
                const Decimal base = Base_ICMS_Item(cfg.item, l, desconto);
                const Decimal aliquota = Aliquota_ICMS_Item(cfg.item, l);
                icms.pRedBC = p.reducaoBase.arredondado(3, Arredondamento::MeioParaCima);
                icms.modBC = dfe::StrToModBC(ok, QStringLiteral("3"));
                icms.vBC = base;
                icms.pICMS = aliquota;
                TValoresICMS v;
                v.modBC = QStringLiteral("3");
                // The test looks at the CST even when the issuer's CRT is "1". For 40 the tax text
                // stays empty, which is read again below.
                if (cst != QStringLiteral("40")) {
                    // Halves go to the even cent: 6.25 at 18 gives 1.125, stored as 1.12, where
                    // centavos would give 1.13.
                    const Decimal vIcms = (base * aliquota * kPorCento).arredondado(2, Arredondamento::MeioParaPar);
                    v.vICMS = texto(vIcms);
                    // Adds the amount already rounded, so the sum equals the item amounts to the
                    // cent.
                    somas.vICMS += vIcms;
                }
                v.modBCST = QStringLiteral("4");
                // The ICMS strategies receive these amounts as written zeros, not as empty texts.
                for (QString* zero : { &v.vBCST, &v.pICMSST, &v.vICMSST, &v.pCredSN, &v.vCredICMSSN })
                    *zero = QStringLiteral("0,00");
                v.vOutro = texto(p.acrescimo);
                v.CRT = cfg.item.crt;
                v.vBC = texto(base);
                v.pICMS = texto(aliquota);
                v.pRedBC = texto(p.percentReducaoTrib, 3);
                // One field serves both regimes: it carries the CSOSN when the CRT is "1" and the
                // CST otherwise.
                v.CST = cfg.item.crt == QStringLiteral("1") ? csosn : cst;
                // Runs after the direct assignments above, so where both set a field the
                // strategy's value stands.
                Preenche_Grupo_ICMS(EscolheEstrategiaICMS(cfg.item.crt, csosn, cst), v, det);
                // A tax of zero is still written as "0,00", so an empty text marks CST 40 and not
                // a zero amount.
                if (!v.vICMS.isEmpty())
                    baseItem = base;

                static const QStringList kDesonerados { QStringLiteral("20"), QStringLiteral("30"),
                    QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("50"), QStringLiteral("70") };
                // Relieved ICMS needs both a listed CST and a benefit code on the product; without
                // the code, neither the reason nor the amount is filled.
                if (kDesonerados.contains(cst) && !p.beneficioFiscal.isEmpty()) {
                    icms.motDesICMS = dfe::StrToMotDesICMS(ok, QStringLiteral("9"));
                    const Decimal reduzido = p.reducaoBase * kPorCento * p.valorTotal;
                    const bool sobreReducao = cst == QStringLiteral("20") || cst == QStringLiteral("70");
                    // For CST 20 and 70 the relief covers just the reduced part: a total of 100, a
                    // reduction of 40 and a rate of 18 give 40 x 0.18 = 7.20. For the other listed
                    // codes it covers the whole value, 18.00 here.
                    const Decimal deson = (sobreReducao ? reduzido : p.valorTotal) * p.aliquotaIcms * kPorCento;
                    icms.vICMSDeson = deson;
                    // Reads the amount back from the item's field, so the sum follows what the
                    // item holds.
                    somas.vICMSDeson += icms.vICMSDeson.valor();
                    prod.cBenef = p.beneficioFiscal;
                }
            }
            PisCofinsItemNFCe pc;
            pc.cst = p.cstPisCofins;
            pc.valorComDesconto = p.valorComDesconto;
            pc.basePis = p.basePis;
            pc.aliquotaPis = p.aliquotaPis;
            pc.valorPis = p.valorPis;
            pc.baseCofins = p.baseCofins;
            pc.aliquotaCofins = p.aliquotaCofins;
            pc.valorCofins = p.valorCofins;
            // The setting counts only for an issuer whose CRT is "1"; with another CRT it is
            // ignored.
            pc.baseZerada = cfg.item.crt == QStringLiteral("1") && cfg.pisBaseZerada;
            PreenchePisCofinsNFCe(pc, det);

            const bool ultimo = i + 1 == doc.produtos.size();
            // A service line carries its share of the addition here only when it is the last
            // product line; in any other position it gets zero.
            prod.vOutro = (servico && !ultimo) ? Decimal() : acrescimos[i];
            somaBases += baseItem;
            // The second test reads the base after the strategy has run, so an item whose group
            // ended with a zero base is not picked.
            if (!baseItem.isZero() && !det.Imposto.ICMS.vBC.isZero()) {
                ultimaComBase = &det;
                // Kept for the correction after the loop. With bases 20, 30 and 50 and a total of
                // 80, the last one becomes 50 - (100 - 80) = 30.
                baseUltima = baseItem;
            }
        }
        // Each item's base is its own and the note's total adds them up, so they differ only where the total leaves
        // out an item that has a base; then the last item that has one takes the difference (the last item may be a
        // service, or exempt, with none).
        if (baseTotal != somaBases && ultimaComBase)
            ultimaComBase->Imposto.ICMS.vBC = centavos(baseUltima - (somaBases - baseTotal));
    } catch (const std::exception& e) {
        falha("DadosDoItemDFX", QString::fromUtf8(e.what()));
    }
    return somas;
}

// Splits a service value by the technician's commission: 200 at 40 gives the partner 80 and the
// issuer 120. Callers must test aplica before using the other fields, because they can be filled
// while it is false.
DivisaoParceiro Divide_Comissao_Parceiro(int tecnico, const Decimal& valor, const ConfiguracaoItensNFCe& cfg)
{
    DivisaoParceiro d;
    if (tecnico == 0 || valor.isZero())
        return d;
    // A technician with several commission rows gets the highest rate; one with no rows gives a
    // null, read as empty text.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT F.PARCEIRO, F.CNPJ_MEI, F.NOME, (SELECT MAX(C.COMISSAO) FROM FUNCIONA_COMISSAO C "
                       "WHERE C.CODIGO_FUNCIONA = F.CODIGO) FROM FUNCIONA F WHERE F.CODIGO = ?"),
        { tecnico });
    if (!q.next() || q.value(0).toString().trimmed() != QStringLiteral("S"))
        return d;
    const std::optional<Decimal> taxa = Decimal::parse(q.value(3).toString().trimmed());
    if (!taxa || taxa->isZero())
        return d;
    const Decimal parceiro = valor * *taxa * kPorCento;
    // Found by subtraction, so the two shares add up to the service value exactly.
    const Decimal emissor = valor - parceiro;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Rounds as a decimal first; the conversion to double serves only the Brazilian formatting,
    // such as "R$ 1.234,50".
    const auto reais
        = [&](const Decimal& v) { return QStringLiteral("R$ ") + br.toString(centavos(v).toDouble(), 'f', 2); };
    d.parteEmissor = emissor;
    d.texto = QStringLiteral("CNPJ: ") + cfg.cnpjEmpresa + QStringLiteral(" - ") + cfg.nomeEmpresa
        + QStringLiteral(" - ") + reais(emissor) + QStringLiteral("; CNPJ: ") + Somente_Digitos(q.value(1).toString())
        + QStringLiteral(" - ") + q.value(2).toString().trimmed() + QStringLiteral(" - ") + reais(parceiro);
    // A commission of 100 leaves the issuer nothing and one above it a negative share; in both
    // cases the split does not apply and the service keeps its full base.
    d.aplica = emissor > Decimal(0) && emissor != valor && !d.texto.isEmpty();
    return d;
}

// Works from the product count of the document, not from the items in the note, so the products
// must have been added first for the numbers to follow their positions.
void DadosDoItemServicoDFX(const DocumentoNFCe& doc, const ConfiguracaoItensNFCe& cfg, TNFe& nfe)
{
    try {
        // A note that also has products keeps the nature of operation it came with.
        if (doc.produtos.isEmpty())
            nfe.Ide.natOp = QStringLiteral("5933");
        const QString cListServ = Item_Lista_Servico(cfg.ramoServico);
        bool ok = false;
        for (qsizetype m = 0; m < doc.servicos.size(); ++m) {
            const ServicoDocumentoNFCe& s = doc.servicos[m];
            TDetCollectionItem& det = nfe.Det.New();
            auto& prod = det.Prod;
            // With three products, the first service (m = 0) becomes item 4.
            prod.nItem = int(doc.produtos.size() + m + 1);
            // A service without a code goes out as "0", so the field is not left empty.
            prod.cProd = s.codigoServico.trimmed().isEmpty() ? QStringLiteral("0") : s.codigoServico.trimmed().left(12);
            prod.cEAN = QStringLiteral("SEM GTIN");
            prod.cEANTrib = QStringLiteral("SEM GTIN");
            // In the test environment the fixed notice replaces the description only when a
            // service opens the note; later services keep theirs as stored. Otherwise the text is
            // cut to 120 characters, trimmed and cleaned.
            if (homologacao(nfe))
                prod.xProd = doc.produtos.isEmpty() && m == 0
                    ? QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                    : s.descricao;
            else
                prod.xProd
                    = Remove_Caracteres_Indesejaveis(QStringLiteral("xProd_I04"), s.descricao.left(120).trimmed());
            prod.NCM = QStringLiteral("00"); // a service has no NCM of goods
            prod.CFOP = QStringLiteral("5933");
            prod.uCom = QStringLiteral("UN");
            prod.uTrib = QStringLiteral("UN");
            prod.qCom = s.qtde;
            prod.qTrib = s.qtde;
            prod.vUnCom = s.valorUnitario;
            prod.vUnTrib = s.valorUnitario;
            prod.vProd = s.valorTotal;
            prod.indTot = dfe::StrToindTot(ok, QStringLiteral("1"));
            const DivisaoParceiro divisao = Divide_Comissao_Parceiro(s.tecnico, s.valorTotal, cfg);
            // The item value stays whole and only the taxed base shrinks: with 200 split 120/80
            // and a rate of 5, vProd is 200, vBC is 120 and the ISS is 6.
            const Decimal base = divisao.aplica ? divisao.parteEmissor : s.valorTotal;
            det.Imposto.vTotTrib = Tributos_Aproximados(base, cfg.aliquotasTributos).total();
            preencheIssqn(cfg, det, cListServ, nfe);
            det.Imposto.ISSQN.vBC = base;
            det.Imposto.ISSQN.vAliq = s.aliquotaIss;
            det.Imposto.ISSQN.vISSQN = s.aliquotaIss * kPorCento * base;
            // Tested again because the split text can exist even when the split does not apply.
            det.infAdProd = divisao.aplica ? divisao.texto : QString();
        }
    } catch (const std::exception& e) {
        falha("DadosDoItemServicoDFX", QString::fromUtf8(e.what()));
    }
}

} // namespace pellurix
