/*
 * Builds a supplier's NF-e and returns it as a complete, signed nfeProc document with its
 * authorization protocol. One note object is filled in a fixed order: header, items, totals, then
 * billing, because each later step reads what the earlier ones left there. The note is written
 * twice: once so that its items can be summed from the XML, and again with totals and billing in
 * place, which is the text that gets signed. The protocol comes last, as it quotes the signed
 * note's key and digest. Failures travel as Portuguese text in the result's error field and end
 * the emission early.
 */
#include "testsupport/mes/compras/NotaFornecedorMes.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "dfe/nfe/modelo/NFe.h"
#include "shared/financeiro/Parcelamento.h"
#include "testsupport/sefaz/TotaisSefaz.h"

#include <QDateTime>
#include <QRegularExpression>
#include <tuple>

// The writing itself, where the NF-e model's names are at home.
namespace pellurix::dfe::nfe {

namespace {

using mes::ItemNotaFornecedor;
using mes::ParcelaNotaFornecedor;
using mes::PedidoNotaFornecedor;

// Rates are read from text so that values such as 1.65 never pass through a binary double.
Decimal decimalFornecedor(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

void preencheCabecalhoFornecedor(TNFe& nfe, const PedidoNotaFornecedor& p)
{
    nfe.infNFe.Versao = 4;
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    // For a non-negative note number the code always has eight digits, between 10000000 and
    // 99999998; note 1234 gives 10001234.
    ide.cNF = 10000000 + p.numero % 89999999;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.mod = 55;
    ide.serie = 1;
    ide.nNF = p.numero;
    ide.dEmi = p.emissao;
    ide.dSaiEnt = p.emissao;
    ide.tpNF = TdfxTpNF::tnSaida;
    // Fixed as an in-state operation, which goes with the 5102 CFOP written on every item; change
    // the two together.
    ide.idDest = TdfxIdDest::doInterna;
    ide.cMunFG = p.fornecedor.codigoMunicipio;
    ide.tpImp = TdfxTipoImpressao::tiRetrato;
    ide.tpEmis = TdfxTipoEmissao::teNormal;
    ide.tpAmb = TdfxTipoAmbiente::taHomologacao;
    ide.finNFe = TdfxFinalidadeNFe::fnNormal;
    ide.indFinal = TdfxIndFinal::cfNao;
    ide.indPres = TdfxIndPres::pcNao;
    ide.procEmi = TdfxProcEmi::peAplicativoContribuinte;
    ide.verProc = QStringLiteral("ERP FORNECEDOR 2.1");

    TEmit& e = nfe.Emit;
    e.CNPJCPF = p.fornecedor.cnpj;
    e.xNome = p.fornecedor.nome;
    e.xFant = p.fornecedor.nome.left(20);
    e.EnderEmit.xLgr = QStringLiteral("RUA DO COMERCIO");
    e.EnderEmit.nro = QStringLiteral("500");
    e.EnderEmit.xBairro = QStringLiteral("DISTRITO INDUSTRIAL");
    e.EnderEmit.cMun = p.fornecedor.codigoMunicipio;
    e.EnderEmit.xMun = p.fornecedor.municipio;
    e.EnderEmit.UF = p.fornecedor.uf;
    e.EnderEmit.CEP = 4571000;
    e.IE = QStringLiteral("ISENTO");
    e.CRT = TdfxCRT::crtRegimeNormal;

    TDest& d = nfe.Dest;
    d.CNPJCPF = p.cnpjDestinatario;
    // In the homologation environment set above, the recipient's name has to be this fixed text
    // instead of the real one.
    d.xNome = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    d.EnderDest.xLgr = QStringLiteral("RUA DAS FLORES");
    d.EnderDest.nro = QStringLiteral("100");
    d.EnderDest.xBairro = QStringLiteral("CENTRO");
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = QStringLiteral("SAO PAULO");
    d.EnderDest.UF = QStringLiteral("SP");
    d.EnderDest.CEP = 1001000;
    d.indIEDest = TdfxIndIEDest::inNaoContribuinte;
    nfe.Transp.modFrete = TdfxModalidadeFrete::mfContaEmitente;
}

// Appends one item and derives its taxes from the rounded line value, so every tax base equals the
// vProd written for the item.
void acrescentaItemFornecedor(TNFe& nfe, const ItemNotaFornecedor& i)
{
    TDetCollectionItem& det = nfe.Det.New();
    TProd& p = det.Prod;
    // The new item is already in the collection here, so the count gives a numbering that starts
    // at 1.
    p.nItem = nfe.Det.Count();
    p.cProd = i.codigo;
    // An item without a barcode must say so with this literal; an empty tag would not do.
    p.cEAN = i.gtin.isEmpty() ? QStringLiteral("SEM GTIN") : i.gtin;
    p.cEANTrib = p.cEAN;
    p.xProd = i.nome;
    p.NCM = i.ncm;
    p.CFOP = QStringLiteral("5102");
    p.uCom = i.unidade;
    p.qCom = i.quantidade;
    p.vUnCom = i.unitario;
    // Rounded to cents, halves up, before any tax is taken: 3 x 1.335 = 4.005 becomes 4.01.
    const Decimal valor = (i.quantidade * i.unitario).arredondado(2, Arredondamento::MeioParaCima);
    p.vProd = valor;
    p.uTrib = i.unidade;
    p.qTrib = i.quantidade;
    p.vUnTrib = i.unitario;
    TImposto& imp = det.Imposto;
    // Takes a percentage of the rounded line value, again to cents with halves up. On 100.10, 18 %
    // is 18.018 and gives 18.02, while 7.6 % is 7.6076 and gives 7.61.
    const auto parte = [&valor](const char* aliquota) {
        return (valor * decimalFornecedor(aliquota)).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
    };
    imp.ICMS.orig = TdfxOrig::orig0;
    imp.ICMS.CST = TdfxCSTICMS::cst00;
    imp.ICMS.modBC = TdfxModBC::modBC3;
    imp.ICMS.vBC = valor;
    imp.ICMS.pICMS = Decimal(18);
    imp.ICMS.vICMS = parte("18");
    imp.PIS.CST = TdfxCSTPIS::pis01;
    imp.PIS.vBC = valor;
    imp.PIS.pPIS = decimalFornecedor("1.65");
    imp.PIS.vPIS = parte("1.65");
    imp.COFINS.CST = TdfxCSTCOFINS::cof01;
    imp.COFINS.vBC = valor;
    imp.COFINS.pCOFINS = decimalFornecedor("7.6");
    imp.COFINS.vCOFINS = parte("7.6");
}

// Returns the XML, or an empty string with the generator's alerts in erro. Success leaves erro
// untouched, so callers must pass it in empty to be able to test it afterwards.
QString escreveNotaFornecedor(TNFe& nfe, QString& erro)
{
    TNFeW escritor(nfe);
    escritor.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
    escritor.Opcoes.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    if (!escritor.GerarXml()) {
        erro = QStringLiteral("O gerador de NF-e recusou a nota do fornecedor: ")
            + escritor.Gerador.ListaDeAlertas.join(QStringLiteral("; "));
        return {};
    }
    return escritor.Gerador.ArquivoFormatoXML;
}

// The ICMSTot group added up from the items as the authority adds them.
void fechaTotaisFornecedor(TNFe& nfe, QString& erro)
{
    // The totals are still unfilled in this first writing; its text serves just for the sums and
    // is then dropped.
    const QString escrito = escreveNotaFornecedor(nfe, erro);
    if (!erro.isEmpty())
        return;
    const QMap<QString, Decimal> somas = ::pellurix::teste::Somas_Itens_NFe(escrito);
    TICMSTot& t = nfe.Total.ICMSTot;
    // Pairs each tag name with the address of its field, so the loop fills the group in place. A
    // tag absent from the sums gets a default Decimal.
    for (const auto& [campo, total] :
        std::initializer_list<std::pair<const char*, TDec4*>> { { "vBC", &t.vBC }, { "vICMS", &t.vICMS },
            { "vBCST", &t.vBCST }, { "vST", &t.vST }, { "vFrete", &t.vFrete }, { "vSeg", &t.vSeg },
            { "vDesc", &t.vDesc }, { "vIPI", &t.vIPI }, { "vProd", &t.vProd }, { "vPIS", &t.vPIS },
            { "vCOFINS", &t.vCOFINS }, { "vOutro", &t.vOutro }, { "vFCP", &t.vFCP }, { "vFCPST", &t.vFCPST } })
        *total = somas.value(QString::fromLatin1(campo));
    // The billing step takes its amount from this field, so it has to be set before that step
    // runs.
    t.vNF = somas.value(QStringLiteral("vNF"));
}

// Writes the invoice, its duplicates and the payment from vNF, and hands the same due dates and
// values back so the caller can compare them with the XML. Zero or negative instalment counts are
// treated as one.
QList<ParcelaNotaFornecedor> cobrancaFornecedor(TNFe& nfe, const PedidoNotaFornecedor& p)
{
    const Decimal total = nfe.Total.ICMSTot.vNF.valor();
    QList<ParcelaNotaFornecedor> parcelas;
    const QList<Decimal> valores = DivideEmParcelas(total, std::max(1, p.parcelas), 2);
    TCobr& cobr = nfe.Cobr;
    cobr.Fat.nFat = QString::number(p.numero);
    cobr.Fat.vOrig = total;
    cobr.Fat.vLiq = total;
    for (int i = 0; i < valores.size(); ++i) {
        // Due dates are whole multiples of the term in calendar days from the issue date: a note
        // of 10 March with 30 days falls due on 9 April, then 9 May.
        const QDate vencimento = p.emissao.date().addDays(qint64(p.prazoDias) * (i + 1));
        TDupCollectionItem& dup = cobr.Dup.New();
        // Duplicates are numbered from 1 with three digits: 001, 002.
        dup.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        dup.dVenc = vencimento;
        dup.vDup = valores.at(i);
        parcelas.append({ vencimento, valores.at(i) });
    }
    TpagCollectionItem& pag = nfe.pag.New();
    pag.indPag = TdfxIndPag::ipPrazo;
    pag.tPag = TdfxTPag::fpBoletoBancario;
    pag.vPag = total;
    return parcelas;
}

} // namespace

} // namespace pellurix::dfe::nfe

namespace pellurix::mes {

using dfe::nfe::TNFe;

namespace {
// Weights run from the rightmost digit, starting at 2 and returning to 2 after pesoMaximo. For
// 112223330001 with maximum 9 the sum is 102, the remainder 3 and the digit 8. Remainders 0 and 1
// give 0, since 11 minus them would not fit one digit.
int digitoModulo11Fornecedor(const QString& digitos, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    for (auto it = digitos.crbegin(); it != digitos.crend(); ++it) {
        soma += it->digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}
} // namespace

// Expects exactly twelve digits. The second check digit is computed over thirteen, the first one
// included, so the two appends cannot be swapped or merged: 112223330001 gains 8, then 1.
QString Cnpj_Com_Digitos(const QString& dozeDigitos)
{
    QString cnpj = dozeDigitos;
    cnpj += QString::number(digitoModulo11Fornecedor(cnpj, 9));
    cnpj += QString::number(digitoModulo11Fornecedor(cnpj, 9));
    return cnpj;
}

// The weights 1 and 3 alternate from the left, which is right for twelve digits only. For
// 789000000001 the sum is 43 and the digit 7; the outer modulo turns 10 into 0 when the sum is a
// multiple of ten.
QString Gtin_Com_Digito(const QString& dozeDigitos)
{
    int soma = 0;
    for (int i = 0; i < dozeDigitos.size(); ++i)
        soma += dozeDigitos.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return dozeDigitos + QString::number((10 - soma % 10) % 10);
}

// The caller must check erro first: a late failure can leave instalments, total and key filled,
// but xml is assigned only at the very end.
NotaFornecedorMes Emite_Nota_Fornecedor(const PedidoNotaFornecedor& pedido, const AssinaturaFornecedor& assinatura)
{
    NotaFornecedorMes nota;
    TNFe nfe;
    dfe::nfe::preencheCabecalhoFornecedor(nfe, pedido);
    for (const ItemNotaFornecedor& item : pedido.itens)
        dfe::nfe::acrescentaItemFornecedor(nfe, item);
    dfe::nfe::fechaTotaisFornecedor(nfe, nota.erro);
    if (!nota.erro.isEmpty())
        return nota;
    nota.parcelas = dfe::nfe::cobrancaFornecedor(nfe, pedido);
    nota.total = nfe.Total.ICMSTot.vNF.valor();
    const QString escrito = dfe::nfe::escreveNotaFornecedor(nfe, nota.erro);
    if (!nota.erro.isEmpty())
        return nota;

    dfe::TDFeSSL assinador;
    assinador.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    assinador.setSSLXmlSignLib(dfe::TSSLXmlSignLib::xsLibXml2);
    assinador.setArquivoPFX(assinatura.arquivoPfx);
    assinador.setSenha(assinatura.senha);
    QByteArray assinado;
    try {
        assinado = assinador.Assinar(escrito.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    } catch (const std::exception& falha) {
        nota.erro = QStringLiteral("A assinatura da nota do fornecedor falhou: ") + QString::fromUtf8(falha.what());
        return nota;
    }
    // The signed text is embedded in another document, and an XML declaration is allowed only at
    // the very start of one, so it is cut off here.
    if (assinado.startsWith("<?xml"))
        assinado = assinado.mid(assinado.indexOf("?>") + 2);
    // Drops the three-letter "NFe" prefix of the ID, leaving the bare access key.
    nota.chave = nfe.infNFe.ID.mid(3);
    // The authority's protocol as the supplier received it, whole: an outside schema check reads it too.
    const QRegularExpressionMatch digest
        = QRegularExpression(QStringLiteral("<DigestValue>([^<]+)</DigestValue>")).match(QString::fromLatin1(assinado));
    const QByteArray recebimento
        = QDateTime(nfe.Ide.dEmi.date(), QTime(7, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + "-03:00";
    // Adding the note number keeps fifteen digits: note 1234 gives 135000000001234. The base needs
    // a 64-bit literal.
    const QByteArray nProt = QByteArray::number(135000000000000LL + nfe.Ide.nNF);
    // digVal repeats the digest found in the signed note, so the protocol can't be composed before
    // that signature exists.
    const QByteArray protocolo = "<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infProt Id=\"ID"
        + nProt + "\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>" + nota.chave.toLatin1()
        + "</chNFe><dhRecbto>" + recebimento + "</dhRecbto><nProt>" + nProt + "</nProt><digVal>"
        + digest.captured(1).toLatin1()
        + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    // Signed as the authority signs its protocol; the scenario's one test CA stands behind both signers.
    QByteArray protocoloAssinado;
    try {
        protocoloAssinado = assinador.Assinar(protocolo, QStringLiteral("protNFe"), QStringLiteral("infProt"));
    } catch (const std::exception& falha) {
        nota.erro = QStringLiteral("A assinatura do protocolo da nota do fornecedor falhou: ")
            + QString::fromUtf8(falha.what());
        return nota;
    }
    if (protocoloAssinado.startsWith("<?xml"))
        protocoloAssinado = protocoloAssinado.mid(protocoloAssinado.indexOf("?>") + 2);
    // Both signed pieces are joined byte for byte; reformatting them at this point could
    // invalidate their signatures.
    nota.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
               "versao=\"4.00\">"
        + assinado + protocoloAssinado + "</nfeProc>";
    return nota;
}

} // namespace pellurix::mes
