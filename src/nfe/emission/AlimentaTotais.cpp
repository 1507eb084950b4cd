/*
 * Fills the closing groups of an NF-e from sums already gathered in PreenchimentoNF, the note's
 * row and its payment plans. The functions share no state beyond that object and the TNFe it
 * exposes, into which they write. Order matters in one place: the payments are fitted to the note
 * total, so Alimenta_Totais has to run before Alimenta_Pagamentos. Billing and payments take their
 * retentions from one helper, which aborts the filling when a retention meets several instalments.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "nfe/emission/PreenchimentoNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/PagamentosDaVenda.h"

#include <QFileInfo>

// The groups after the items: totals, transport, additional information, billing, exportation, payment and
// the technical responsible.
namespace pellurix::nfe {
namespace {
using namespace dfe;
using namespace dfe::nfe;

QString texto2(const Decimal& v)
{
    // The point of the decimal text becomes a comma for the Portuguese messages, so 12.5 reads
    // 12,50.
    return R2(v).toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The retentions of the NF in the order each group subtracts them; several instalments stop the filling.
QList<Decimal> retencoes(const PreenchimentoNF& p, const QStringList& colunas)
{
    QList<Decimal> lista;
    for (const QString& coluna : colunas) {
        const Decimal r = p.conjuntos.venNF.dec(coluna);
        // A zero or negative column is skipped before the instalments are counted, so a note
        // without retentions may have any number of plans.
        if (!(r > Decimal(0)))
            continue;
        if (p.conjuntos.planos.size() > 1) {
            ExibeMsg(
                t("Atenção!|Ainda não há suporte para Retenção Técnica/ISS/INSS para múltiplas parcelas.||Contate o "
                  "suporte para maiores informações."),
                t("Atenção!"), 3);
            throw AbortoSilencioso();
        }
        // Reaching this point means there is at most one plan. Callers rely on that: they subtract
        // the whole list from a single instalment and need no sharing rule.
        lista << R2(r);
    }
    return lista;
}

// The name is joined directly to the folder, so sPastaSistema must already end with its separator.
QString arquivoBandeiras()
{
    return sessao().sPastaSistema + QStringLiteral("bandeiras.ini");
}

} // namespace

// Sums what the items carry, takes the rest from the running sums in p, then derives vNF from the
// totals just written. Goods of 100.00 with a discount of 10.00, ST of 5.00 and IPI of 8.00 give
// 103.00. The steps after vNF may replace it or copy it, so their order counts.
void Alimenta_Totais(PreenchimentoNF& p)
{
    TNFe& nfe = p.nfe();
    TICMSTot& tot = nfe.Total.ICMSTot;
    const LinhaNF& nf = p.conjuntos.venNF;
    const bool devolucao = p.devolucao();
    // Every total is the sum of what the items carry: the authority refuses any other.
    Decimal vBCST, vST, vFrete, vSeg, vDesc, vOutro, vPIS, vCOFINS;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem& det = nfe.Det[i];
        // The PIS and COFINS of the goods: a service's go with the ISSQN.
        if (det.Imposto.ISSQN.cListServ.isEmpty()) {
            vPIS += det.Imposto.PIS.vPIS.valor();
            vCOFINS += det.Imposto.COFINS.vCOFINS.valor();
        }
        vBCST += det.Imposto.ICMS.vBCST.valor();
        vST += det.Imposto.ICMS.vICMSST.valor();
        vFrete += det.Prod.vFrete.valor();
        vSeg += det.Prod.vSeg.valor();
        vDesc += det.Prod.vDesc.valor();
        vOutro += det.Prod.vOutro.valor();
    }
    // The running sums in p are only read here, so the items must have been filled before this
    // call.
    tot.vBC = R2(p.somaBC);
    tot.vICMS = R2(p.somaICMS);
    tot.vICMSDeson = p.somaDeson > Decimal(0) ? p.somaDeson : Decimal();
    tot.vBCST = vBCST;
    tot.vST = vST;
    // vProd covers goods only. A note with services alone leaves it at zero, and the service value
    // enters vNF through its own term.
    tot.vProd = p.itensMercadoria > 0 ? R2(p.somaVProd) : Decimal();
    tot.vFrete = vFrete;
    tot.vSeg = vSeg;
    tot.vDesc = vDesc;
    tot.vII = p.somaII;
    tot.vIPI = devolucao ? Decimal() : R2(p.somaIPI);
    // IPI is written either as vIPI or as vIPIDevol, with the other at zero, so vNF, which adds
    // both, counts it once. In a return p.somaIPI is also replaced by the returned amount, and the
    // import formula further down then works with that figure.
    if (devolucao) {
        tot.vIPIDevol = Soma_IPI_Devolvido(p);
        p.somaIPI = tot.vIPIDevol.valor();
    } else {
        tot.vIPIDevol = Decimal();
    }
    tot.vPIS = vPIS;
    tot.vCOFINS = vCOFINS;
    // Used only by the import formula below; the ordinary total takes vOutro from the items.
    const Decimal outras = nf.dec(QStringLiteral("DESPESAS_ACESSORIAS"));
    tot.vOutro = vOutro;
    tot.vFCPST = R2(p.somaFCPST);
    // The note's total from its totals, as the authority adds it up.
    tot.vNF = tot.vProd.valor() - tot.vDesc.valor() + tot.vST.valor() + tot.vFCPST.valor() + tot.vFrete.valor()
        + tot.vSeg.valor() + tot.vOutro.valor() + tot.vII.valor() + tot.vIPI.valor() + tot.vIPIDevol.valor()
        + (p.itensServico > 0 ? R2(p.servicoValor) : Decimal());
    tot.vTotTrib = Decimal();
    tot.vFCPUFDest = R2(p.partilha.vFCPUFDest());
    tot.vICMSUFDest = R2(p.partilha.vICMSUFDest());
    tot.vICMSUFRemet = R2(p.partilha.vICMSUFRemet());
    tot.vFCP = R2(p.somaFCP);
    tot.vFCPSTRet = Decimal();
    if (p.empresaDadosImportacao && Consulta_Valor_SQL(QStringLiteral("SELECT count(*) FROM PRODUTO_DI")).toInt() > 0)
        tot.vNF = R2(outras + p.somaValorMercadorias + p.servicoValor - p.somaDescontos + p.somaIPI + p.somaICMS);
    // The ISSQN group is touched only when the note has services. A service of 500.00 with 50.00
    // of discount gives a base of 450.00, and vISS is written only when there is tax to report.
    if (p.itensServico > 0) {
        TISSQNtot& iss = nfe.Total.ISSQNtot;
        iss.vServ = R2(p.servicoValor);
        iss.vBC = R2(p.servicoValor - p.servicoDesconto);
        if (p.servicoISS > Decimal(0))
            iss.vISS = R2(p.servicoISS);
    }
    // A note without items yields an empty CFOP instead of calling first() on an empty list.
    const QString primeiroCFOP = p.conjuntos.itens.isEmpty()
        ? QString()
        : DigitosCFOP(p.conjuntos.itens.first().txt(QStringLiteral("CFOP_ITENS")));
    // In a credit transfer the ICMS equals the note total, so this must come after vNF has its
    // final value, import formula included.
    if (Transferencia_Credito_ICMS(p, primeiroCFOP))
        tot.vICMS = tot.vNF.valor();
}

void Alimenta_Transporte(PreenchimentoNF& p)
{
    TTransp& transp = p.nfe().Transp;
    const LinhaNF& nf = p.conjuntos.venNF;
    transp.modFrete = Converte(StrToModFrete, nf.txt(QStringLiteral("CONTA_FRETE")).trimmed());
    const QString transportadora = nf.txt(QStringLiteral("TRANSPORT_CODIGO")).trimmed();
    // Code 1 or a blank code leaves the carrier and vehicle groups unfilled; the volume below is
    // written regardless.
    if (transportadora != QLatin1String("1") && !transportadora.isEmpty()) {
        const QList<LinhaNF> l
            = Linhas_Consulta(QStringLiteral("select * from TRANSP where CODIGO = ?"), { transportadora.toInt() });
        // A code with no row in TRANSP falls back to an empty row, since first() on an empty list
        // is not allowed.
        const LinhaNF tr = l.isEmpty() ? LinhaNF() : l.first();
        TTransporta& t = transp.Transporta;
        t.CNPJCPF = Digitos(tr.txt(QStringLiteral("CGC_CPF")).trimmed());
        t.xNome = tr.txt(QStringLiteral("NOME")).trimmed();
        // Fourteen digits mean a CNPJ. The same column also holds the RG of a person, which must
        // not go out as a state registration.
        if (t.CNPJCPF.size() == 14) {
            // The layout takes the registration's digits or "ISENTO"; a carrier without one sends none (a "0"
            // is refused by the schema).
            const QString ie = tr.txt(QStringLiteral("INSC_ESTADUAL_RG")).trimmed();
            t.IE = ie.toUpper() == QLatin1String("ISENTO") ? QStringLiteral("ISENTO") : Digitos(ie);
        }
        t.xEnder = tr.txt(QStringLiteral("ENDERECO")).trimmed();
        t.xMun = tr.txt(QStringLiteral("MUNICIPIO")).trimmed();
        t.UF = tr.txt(QStringLiteral("ESTADO")).trimmed();
        // The plate comes from the note, while its state and the RNTC come from the carrier's row,
        // so a note without a carrier sends no vehicle.
        if (nf.txt(QStringLiteral("TRANSPORT_IMP_PLACA")) == QLatin1String("S")) {
            transp.veicTransp.placa = Remove_Pontuacao(nf.txt(QStringLiteral("TRANSPORT_PLACA")).trimmed());
            transp.veicTransp.UF = Remove_Pontuacao(tr.txt(QStringLiteral("UF_PLACA")).trimmed());
            transp.veicTransp.RNTC = tr.txt(QStringLiteral("RNTC")).trimmed();
        }
    }
    TVolCollectionItem& vol = transp.Vol.Add();
    // Only the whole part of the quantity is kept: 2.9 becomes 2.
    vol.qVol = int(nf.dec(QStringLiteral("QTDE")).parteInteira());
    vol.esp = nf.txt(QStringLiteral("ESPECIE")).trimmed();
    vol.marca = nf.txt(QStringLiteral("MARCA")).trimmed();
    vol.nVol = nf.txt(QStringLiteral("NUMERO")).trimmed();
    // Weights go to three decimals with halves rounded up, so 1.2345 becomes 1.235.
    vol.pesoL = nf.dec(QStringLiteral("PESO_LIQUIDO")).arredondado(3, Arredondamento::MeioParaCima);
    vol.pesoB = nf.dec(QStringLiteral("PESO_BRUTO")).arredondado(3, Arredondamento::MeioParaCima);
    const QString lacre = nf.txt(QStringLiteral("LACRE_VOLUME")).trimmed();
    if (!lacre.isEmpty())
        vol.Lacres.Add().nLacre = lacre;
}

// Builds infCpl in a fixed order: IPI notice, the note's own text, reduced bases, approximate
// taxes, legal remarks. The pieces bring their own separators, so moving one changes the
// punctuation of its neighbours.
void Alimenta_InfAdicionais(PreenchimentoNF& p)
{
    TNFe& nfe = p.nfe();
    const LinhaNF& nf = p.conjuntos.venNF;
    QString prefixo;
    const Decimal devolvido = Soma_IPI_Devolvido(p);
    if (devolvido > Decimal(0)) {
        prefixo = t("INFORMAÇÃO FISCO: Valor do IPI devolvido: ") + texto2(devolvido) + QLatin1Char(';');
    } else if (!(p.config(QStringLiteral("Empresa-Industria")) == QLatin1String("S")
                   && p.config(QStringLiteral("Empresa-IPIVenda")) == QLatin1String("S"))
        && !p.conjuntos.itens.isEmpty()) {
        // Reached when there is no returned IPI and the company is not set both as an industry and
        // as selling with IPI. Only the first item's CFOP decides whether the note is an incoming
        // return.
        const QString cfop = p.conjuntos.itens.first().txt(QStringLiteral("CFOP_ITENS"));
        if (CFOP_E_Entrada(cfop) && Natureza_E_Devolucao(cfop))
            prefixo = t("Não há DEVOLUÇÃO DE IPI, pois o emitente não é indústria (vendeu sem IPI);");
    }
    QString complementar;
    const QString infCpl = nf.txt(QStringLiteral("INF_CPL"));
    if (!infCpl.isEmpty()) {
        complementar = prefixo + infCpl;
    } else {
        // Without INF_CPL the seven OBS lines are used. Semicolons are removed from each line
        // before the cut to 76 characters, because the semicolon added after each one is the
        // separator.
        complementar = prefixo;
        for (int i = 1; i <= 7; ++i)
            complementar += nf.txt(QStringLiteral("OBS%1").arg(i)).trimmed().remove(QLatin1Char(';')).left(76)
                + QLatin1Char(';');
    }
    QString tributos;
    const struct {
        const char* chave;
        const char* nome;
    } aproximados[]
        = { { "GERAL-ALIQ_APROX_TRIB_FEDERAIS", "Federais:R$" }, { "GERAL-ALIQ_APROX_TRIB_ESTADUAIS", "Estaduais:R$" },
              { "GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", "Municipais:R$" } };
    for (const auto& a : aproximados) {
        // A blank setting counts as zero and drops that level of government from the text; any
        // other content goes through exigirNumero.
        const QString valor = Le_Config(QStringLiteral("TXT"), QString::fromLatin1(a.chave)).trimmed();
        const Decimal aliquota = valor.isEmpty() ? Decimal() : exigirNumero(valor);
        if (!(aliquota > Decimal(0)))
            continue;
        // The first rate present opens the sentence and later ones follow a comma, so the text
        // reads correctly whichever rates are missing.
        tributos += tributos.isEmpty() ? QStringLiteral(";Valor aproximado dos Tributos ") : QStringLiteral(", ");
        // The rate is a percentage of the net item sum: 200.00 at 13.45 gives 26.90. Ten decimals
        // are kept here and the mask shortens the figure for display.
        const Decimal imposto
            = (p.somaLiquidaItens * aliquota).dividido(Decimal(100), 10, Arredondamento::MeioParaCima);
        tributos += QString::fromLatin1(a.nome) + formatarComMascara(imposto, QStringLiteral("#0.00"))
            + QLatin1Char('(') + formatarComMascara(aliquota, QStringLiteral("#0.00")) + QStringLiteral("%)");
    }
    if (p.bcPISReduzida > Decimal(0) || p.bcCOFINSReduzida > Decimal(0))
        complementar += QStringLiteral("|# B.Calculo do PIS/COFINS foram reduzidas para : R$")
            + formatarComMascara(p.somaPIS, QStringLiteral("#0.00")) + QStringLiteral(" e R$")
            + formatarComMascara(p.somaCOFINS, QStringLiteral("#0.00")) + QLatin1Char(' ');
    complementar += tributos;
    if (!p.observacoesLegais.isEmpty())
        complementar += QStringLiteral(". ") + p.observacoesLegais;

    const QString primeiroCFOP = p.conjuntos.itens.isEmpty()
        ? QString()
        : DigitosCFOP(p.conjuntos.itens.first().txt(QStringLiteral("CFOP_ITENS")));
    if (Transferencia_Credito_ICMS(p, primeiroCFOP))
        nfe.InfAdic.infAdFisco = QStringLiteral(
            "Emitida para fim de TRANSFERENCIA de Credito de Cheque Moradia - art. 11,  5, V do Anexo IX do RCTE");
    const QString natureza = nf.txt(QStringLiteral("NAT_OPERACAO")).trimmed();
    const bool nova = p.naturezaNova();
    // The same operation has two codings: number 8 in the new table of natures, text 1 in the old.
    // Testing either code without naturezaNova would match the wrong operation.
    if ((nova && natureza.toInt() == 8) || (!nova && natureza == QLatin1String("1"))) {
        // Several cheques share one column, parted by a bar: "123|456" produces two procRef
        // entries.
        const QString cheques = nf.txt(QStringLiteral("NR_CHEQUE_MORADIA"));
        if (!cheques.isEmpty())
            for (const QString& parte : cheques.split(QLatin1Char('|'))) {
                TprocRefCollectionItem& r = nfe.InfAdic.procRef.Add();
                r.nProc = parte;
                r.indProc = Converte(StrToIndProc, QStringLiteral("0"));
            }
        // The layout holds 20 characters in xCampo and 60 in xTexto: the legal reference goes whole to the
        // tax authority's free text, so the NF-e passes its schema.
        TobsFiscoCollectionItem& o = nfe.InfAdic.obsFisco.Add();
        o.xCampo = QStringLiteral("CHEQUE MORADIA");
        o.xTexto = QStringLiteral("VENDA COM CHEQUE MORADIA");
        // Replaces the credit transfer text set above if both conditions hold.
        nfe.InfAdic.infAdFisco = QStringLiteral(
            "Venda com Cheque Moradia, nos termos do disposto no inciso II do 5o do art. 11 do Anexo IX do RCTE");
    }
    nfe.InfAdic.infCpl = complementar.trimmed();
    const QString pedido = nf.txt(QStringLiteral("PEDIDO_COMPRA")).trimmed();
    if (!pedido.isEmpty())
        nfe.compra.xPed = pedido;
}

void Alimenta_Cobranca(PreenchimentoNF& p)
{
    TCobr& cobr = p.nfe().Cobr;
    int contador = 0;
    Decimal faturado;
    for (const LinhaNF& plano : p.conjuntos.planos) {
        const QString natureza = plano.txt(QStringLiteral("NATUREZA")).trimmed().toUpper();
        // Plans of other natures produce no duplicate and stay out of the invoiced sum.
        if (!Esta_Na_Lista(natureza, QStringLiteral("|BOLETO|ACUMULATIVO|CARNE|PROMISSORIA|")))
            continue;
        TDupCollectionItem& dup = cobr.Dup.Add();
        ++contador;
        faturado += plano.dec(QStringLiteral("VALOR"));
        // Numbered by duplicates written, not by plans read, and padded to three digits: 001, 002.
        dup.nDup = QStringLiteral("%1").arg(contador, 3, 10, QLatin1Char('0'));
        dup.dVenc = plano.data(QStringLiteral("VENCIMENTO"));
        dup.vDup = R2(plano.dec(QStringLiteral("VALOR")));
    }
    // Called even when no duplicate was made, so several instalments with a retention stop the
    // filling here whatever their natures.
    const QList<Decimal> retidos = retencoes(
        p, { QStringLiteral("VALOR_RET_ISS"), QStringLiteral("VALOR_RET_INSS"), QStringLiteral("VALOR_RET_TEC") });
    for (const Decimal& r : retidos)
        if (cobr.Dup.Count() > 0)
            cobr.Dup[0].vDup = cobr.Dup[0].vDup.valor() - r;
    // Without duplicates the invoice group is left unfilled.
    if (contador == 0)
        return;
    cobr.Fat.nFat = QStringLiteral("001");
    cobr.Fat.vOrig = R2(faturado);
    Decimal liquido = R2(faturado);
    Decimal desconto;
    for (const Decimal& r : retidos) {
        desconto = R2(desconto + r);
        liquido = R2(liquido - r);
    }
    cobr.Fat.vDesc = desconto;
    cobr.Fat.vLiq = liquido;
}

void Alimenta_Exportacao(PreenchimentoNF& p)
{
    const LinhaNF& nf = p.conjuntos.venNF;
    // Only a customer in state EX on an operation other than E gets this group; the place of exit
    // is the company's own state and city.
    if (nf.txt(QStringLiteral("ESTADO_CLI")) != QLatin1String("EX")
        || nf.txt(QStringLiteral("OPERACAO")) == QLatin1String("E"))
        return;
    p.nfe().exporta.UFSaidaPais = ConfigNF(p, QStringLiteral("EMPRESA-UF")).trimmed();
    p.nfe().exporta.xLocExporta = ConfigNF(p, QStringLiteral("EMPRESA-CIDADE")).trimmed();
}

void Alimenta_Pagamentos(PreenchimentoNF& p)
{
    TNFe& nfe = p.nfe();
    const ConjuntosNF& c = p.conjuntos;
    const Decimal troco = c.venBasic.dec(QStringLiteral("TROCO"));
    Decimal trocoDaNota = R2(troco);
    if (c.planos.isEmpty()) {
        // A note without plans still gets one payment entry, in cash.
        nfe.pag.Add().tPag = TdfxTPag::fpDinheiro;
    } else {
        const QList<Decimal> retidos = retencoes(
            p, { QStringLiteral("VALOR_RET_INSS"), QStringLiteral("VALOR_RET_ISS"), QStringLiteral("VALOR_RET_TEC") });
        QList<Decimal> linhas;
        for (const LinhaNF& plano : c.planos) {
            // The full retention comes off each line, which is right only because retencoes allows
            // a single plan whenever it returns any.
            Decimal valor = R2(plano.dec(QStringLiteral("VALOR")));
            for (const Decimal& r : retidos)
                valor -= r;
            linhas << valor;
        }
        // Fits the lines and the change to vNF. The result is read with the same index as planos
        // and linhas, so the three must stay aligned.
        const PagamentosDaVenda pagos = Pagamentos_Seguem_O_Total(linhas, troco, nfe.Total.ICMSTot.vNF.valor());
        trocoDaNota = pagos.troco;
        // A line brought to zero is dropped only once another entry exists, so the note keeps at
        // least one payment. A line that was zero from the start is kept.
        for (qsizetype i = 0; i < c.planos.size(); ++i) {
            // A line the returned goods took whole is no payment of this note (they take the last lines first).
            if (pagos.valores[i].isZero() && !linhas[i].isZero() && nfe.pag.Count() > 0)
                continue;
            const LinhaNF& plano = c.planos[i];
            TpagCollectionItem& pag = nfe.pag.Add();
            const QString natureza = plano.txt(QStringLiteral("NATUREZA")).trimmed();
            const QString minuscula = natureza.toLower();
            // A plan named "TRANSF BANCÁRIA" is a transfer whatever its nature; the rest by the nature.
            const QString tPag = plano.txt(QStringLiteral("NOME")).trimmed() == t("TRANSF BANCÁRIA")
                ? QStringLiteral("18")
                : Forma_Pagamento_Natureza(natureza);
            pag.tPag = Converte(StrToFormaPagamento, tPag);
            // Code 99 is the "other" form, which needs a description; the plan's nature serves as
            // one.
            if (tPag == QLatin1String("99"))
                pag.xPag = natureza;
            if (tPag == QLatin1String("03") || tPag == QLatin1String("04")) {
                pag.tpIntegra = TdfxTpIntegra::tiPagNaoIntegrado;
                // Without the brands file a card payment goes out with neither CNPJ nor brand.
                // With it, the brand is looked up by the nature in lower case, and a missing entry
                // takes the fixed default.
                if (QFileInfo::exists(arquivoBandeiras())) {
                    const QString bandeira
                        = Le_Valor_Ini(arquivoBandeiras(), QStringLiteral("BANDEIRAS"), minuscula).trimmed();
                    pag.CNPJ = Digitos(ConfigNF(p, QStringLiteral("EMPRESA-CGC")));
                    pag.tBand = bandeira.isEmpty() ? TdfxTBand::bcVisa : Converte(StrToBandeiraCartao, bandeira);
                }
            }
            pag.vPag = pagos.valores[i];
        }
    }
    if (trocoDaNota > Decimal(0))
        nfe.pag.vTroco = trocoDaNota;
    // Must follow the loop above, since it overwrites form, value and description. The entries
    // themselves remain, marked as without payment.
    const QString finalidade = p.finalidade();
    if (finalidade == QLatin1String("3") || finalidade == QLatin1String("4"))
        for (int i = 0; i < nfe.pag.Count(); ++i) {
            nfe.pag[i].tPag = TdfxTPag::fpSemPagamento;
            nfe.pag[i].vPag = Decimal();
            nfe.pag[i].xPag.clear();
        }
}

void Alimenta_Responsavel_Tecnico(PreenchimentoNF& p)
{
    // The group stays unfilled unless the setting is exactly 1.
    if (p.config(QStringLiteral("ENVIA_RESPONSAVEL_TECNICO")) != QLatin1String("1"))
        return;
    TinfRespTec& r = p.nfe().infRespTec;
    r.CNPJ = Digitos(p.config(QStringLiteral("CNPJ_RESPONSAVEL_TECNICO")));
    r.xContato = p.config(QStringLiteral("NOME_CONTATO_RESPONSAVEL_TECNICO")).trimmed();
    r.email = p.config(QStringLiteral("EMAIL_RESPONSAVEL_TECNICO")).trimmed();
    r.fone = p.config(QStringLiteral("TELEFONE_RESPONSAVEL_TECNICO")).trimmed();
    r.idCSRT = InteiroExigido(
        Digitos(p.config(QStringLiteral("IDCSRT_RESPONSAVEL_TECNICO"))), QStringLiteral("idCSRT_ZD07"));
}

} // namespace pellurix::nfe
