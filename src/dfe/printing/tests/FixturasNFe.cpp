/*
 * Builds one complete NF-e in memory from a handful of options, so that tests can check printed
 * texts and amounts known in advance. The filling runs top to bottom: identification and access
 * key, issuer and recipient, items with running totals, then carrier, billing, payment and
 * protocol. Later blocks read earlier results: billing and payment take the note total, which in
 * turn needs the item loop to be finished. Dates and parties are constants, so equal options give
 * equal notes.
 */
#include "dfe/printing/tests/FixturasNFe.h"

#include "dfe/core/texto/ChaveAcesso.h"

#include <QTimeZone>

namespace pellurix::dfe::printing::teste {

// Words count from 1, so 3 gives "palavra1 palavra2 palavra3"; zero or a negative count gives an
// empty text.
QString TextoLongo(int palavras)
{
    QStringList p;
    for (int i = 1; i <= palavras; ++i)
        p << QStringLiteral("palavra%1").arg(i);
    return p.join(u' ');
}

// Expects a freshly made note: items, volumes, duplicates and the payment are added with New(),
// while the totals cover just the items of this call.
void PreencheNFe(nfe::TNFe& n, const OpcoesNFe& o)
{
    const bool contingencia = o.situacao == SituacaoFixtura::Contingencia;
    n.Ide.tpEmis = contingencia ? TdfxTipoEmissao::teContingencia : TdfxTipoEmissao::teNormal;
    // A fixed offset of -3 h instead of the machine's own zone keeps the printed date and time the
    // same wherever the tests run.
    const QDateTime emissao(QDate(2026, 12, 14), QTime(9, 15, 0), QTimeZone(-3 * 3600));
    // The key repeats state 35, the emission date, the issuer's CNPJ, series, number and model 55,
    // which are also written to their own fields below. Change both places together, or key and
    // note disagree. The 2 or 1 follows the emission type in the same way.
    n.infNFe.ID = QStringLiteral("NFe")
        + GerarChaveAcesso(35, emissao.date(), QStringLiteral("12345678000195"), o.serie, o.numero,
            contingencia ? 2 : 1, 48151623, 55);
    n.infNFe.Versao = 4;
    n.Ide.cUF = 35;
    n.Ide.mod = 55;
    n.Ide.serie = o.serie;
    n.Ide.nNF = o.numero;
    n.Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    n.Ide.tpNF = TdfxTpNF::tnSaida;
    n.Ide.dEmi = emissao;
    n.Ide.dSaiEnt = emissao.addSecs(3600);
    n.Ide.tpAmb
        = o.situacao == SituacaoFixtura::Homologacao ? TdfxTipoAmbiente::taHomologacao : TdfxTipoAmbiente::taProducao;
    if (contingencia) {
        // Contingency starts at 09:05, ten minutes before the emission. Situacao_DANFe prints the
        // date and reason line only when both of these fields are filled.
        n.Ide.dhCont = emissao.addSecs(-600);
        n.Ide.xJust = QStringLiteral("Falha de comunicação com a SEFAZ autorizadora");
    }

    n.Emit.CNPJCPF = QStringLiteral("12345678000195");
    n.Emit.xNome = QStringLiteral("DISTRIBUIDORA BOA VISTA LTDA");
    n.Emit.xFant = QStringLiteral("BOA VISTA");
    n.Emit.IE = QStringLiteral("111222333444");
    n.Emit.CRT = o.simplesNacional ? TdfxCRT::crtSimplesNacional : TdfxCRT::crtRegimeNormal;
    n.Emit.EnderEmit.xLgr = QStringLiteral("AVENIDA DAS INDÚSTRIAS");
    n.Emit.EnderEmit.nro = QStringLiteral("1500");
    n.Emit.EnderEmit.xBairro = QStringLiteral("DISTRITO INDUSTRIAL");
    n.Emit.EnderEmit.xMun = QStringLiteral("CAMPINAS");
    n.Emit.EnderEmit.UF = QStringLiteral("SP");
    n.Emit.EnderEmit.CEP = 13054000;
    n.Emit.EnderEmit.fone = QStringLiteral("1932345678");

    n.Dest.CNPJCPF = QStringLiteral("98765432000198");
    n.Dest.xNome = QStringLiteral("MERCADINHO DO BAIRRO LTDA");
    n.Dest.IE = QStringLiteral("555666777888");
    n.Dest.EnderDest.xLgr = QStringLiteral("RUA SEM NÚMERO");
    // Number "0" exercises the rule of EnderecoRua that leaves the number out: only street and
    // complement remain.
    n.Dest.EnderDest.nro = QStringLiteral("0");
    n.Dest.EnderDest.xCpl = QStringLiteral("FUNDOS");
    n.Dest.EnderDest.xBairro = QStringLiteral("CENTRO");
    n.Dest.EnderDest.xMun = QStringLiteral("JUNDIAÍ");
    n.Dest.EnderDest.cMun = 3525904;
    n.Dest.EnderDest.UF = QStringLiteral("SP");
    n.Dest.EnderDest.CEP = 13201000;
    n.Dest.EnderDest.fone = QStringLiteral("11945678901");

    // Running sums of the rounded item values, so the totals match the printed rows to the cent.
    Decimal vProd, vDesc, vBC, vICMS, vIPI;
    for (int i = 1; i <= o.itens; ++i) {
        auto& det = n.Det.New();
        auto& p = det.Prod;
        p.nItem = i;
        p.cProd = QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0'));
        p.cEAN = QStringLiteral("SEM GTIN");
        // Items 2, 5, 8 and so on share one description; the others carry their own number.
        p.xProd = i % 3 == 2 ? QStringLiteral("ARROZ TIPO 1 PACOTE 5 KG") : QStringLiteral("PRODUTO %1").arg(i);
        p.NCM = QStringLiteral("10063021");
        p.CFOP = QStringLiteral("6102");
        p.uCom = p.uTrib = QStringLiteral("UN");
        // Items 1, 4, 7 get the fractional quantity: 1.5 x 10 = 15.00; the others give 2 x 10 =
        // 20.00.
        p.qCom = p.qTrib = i % 3 == 1 ? Decimal::fromString(u"1.5") : Decimal(2);
        p.vUnCom = p.vUnTrib = Decimal::fromString(u"10");
        p.vProd = (p.qCom.valor() * p.vUnCom.valor()).arredondado(2, Arredondamento::MeioParaCima);
        if (i == 1)
            p.vDesc = Decimal::fromString(u"1.50");
        auto& icms = det.Imposto.ICMS;
        icms.orig = TdfxOrig::orig0;
        icms.CST = TdfxCSTICMS::cst00;
        icms.CSOSN = TdfxCSOSN::csosn102;
        // Under Simples Nacional the ICMS base, rate and value keep their defaults, though both
        // CST and CSOSN are filled in either regime.
        if (!o.simplesNacional) {
            icms.vBC = p.vProd;
            icms.pICMS = Decimal(12);
            icms.vICMS = (p.vProd.valor() * Decimal::fromString(u"0.12")).arredondado(2, Arredondamento::MeioParaCima);
        }
        det.Imposto.IPI.pIPI = Decimal(5);
        det.Imposto.IPI.vIPI
            = (p.vProd.valor() * Decimal::fromString(u"0.05")).arredondado(2, Arredondamento::MeioParaCima);
        vProd += p.vProd.valor();
        vDesc += p.vDesc.valor();
        vBC += icms.vBC.valor();
        vICMS += icms.vICMS.valor();
        vIPI += det.Imposto.IPI.vIPI.valor();
    }
    auto& t = n.Total.ICMSTot;
    t.vProd = vProd;
    t.vDesc = vDesc;
    t.vBC = vBC;
    t.vICMS = vICMS;
    t.vIPI = vIPI;
    // With the default three items: 55.00 of products - 1.50 discount + 2.75 IPI = 56.25. ICMS
    // (6.60) is not added.
    t.vNF = vProd - vDesc + vIPI;
    t.vTotTrib = Decimal::fromString(u"4.20");

    n.Transp.modFrete = nfe::TdfxModalidadeFrete::mfContaDestinatario;
    n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES RÁPIDOS LTDA");
    n.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000181");
    n.Transp.Transporta.xMun = QStringLiteral("CAMPINAS");
    n.Transp.Transporta.UF = QStringLiteral("SP");
    for (int v = 1; v <= o.volumes; ++v) {
        auto& vol = n.Transp.Vol.New();
        vol.qVol = v;
        vol.esp = QStringLiteral("CAIXA%1").arg(v);
        vol.marca = QStringLiteral("BOAVISTA");
        vol.pesoB = Decimal::fromString(u"12.5");
        vol.pesoL = Decimal(12);
    }
    if (o.duplicatas > 0) {
        n.Cobr.Fat.nFat = QString::number(o.numero);
        n.Cobr.Fat.vOrig = t.vNF;
        n.Cobr.Fat.vLiq = t.vNF;
        for (int d = 1; d <= o.duplicatas; ++d) {
            auto& dup = n.Cobr.Dup.New();
            // Number, due date and value all derive from d, so each row can be told apart: the
            // first is "001", due 2027-01-02, worth 1.
            dup.nDup = QStringLiteral("%1").arg(d, 3, 10, QChar(u'0'));
            dup.dVenc = QDate(2027, 1, 1).addDays(d);
            dup.vDup = Decimal(d);
        }
    }
    auto& pag = n.pag.New();
    pag.tPag = TdfxTPag::fpBoletoBancario;
    pag.vPag = t.vNF;
    n.InfAdic.infCpl = o.infCpl;

    auto& proc = n.procNFe;
    // Receipt 30 seconds after the emission; the two situations without an authorization take it
    // back below.
    proc.dhRecbto = emissao.addSecs(30);
    switch (o.situacao) {
    case SituacaoFixtura::Autorizada:
    case SituacaoFixtura::Homologacao:
        proc.cStat = 100;
        proc.nProt = QStringLiteral("135260001234567");
        proc.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        break;
    case SituacaoFixtura::Cancelada135:
        proc.cStat = 135;
        proc.nProt = QStringLiteral("135260001234567");
        proc.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        break;
    case SituacaoFixtura::Denegada302:
        proc.cStat = 302;
        proc.nProt = QStringLiteral("135260001234567");
        proc.xMotivo = QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatário");
        break;
    case SituacaoFixtura::NaoEnviada:
    case SituacaoFixtura::Contingencia:
        // No answer from the authorizer: the receipt date is emptied again, while status and
        // protocol number keep their defaults.
        proc.dhRecbto = QDateTime();
        break;
    }
}

} // namespace pellurix::dfe::printing::teste
