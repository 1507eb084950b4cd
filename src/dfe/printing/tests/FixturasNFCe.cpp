/*
 * Produces predictable consumer receipts for the printing tests, either filled directly in memory
 * or written to XML and read back. PreencheNFCe is the single source of the data: NovaNFCe uses it
 * for a note on its own, and ComponenteTeste for notes held in a component's list. The kind
 * changes the consumer, the items, the environment or the emission, while the remaining values are
 * fixed. Totals and payments are computed from the items, so changing an item moves the amounts
 * that tests may expect.
 */
#include "dfe/printing/tests/FixturasNFCe.h"

#include "dfe/nfe/notas/NotasFiscais.h"

#include <QTimeZone>

namespace pellurix::dfe::printing::teste {

ComponenteTeste::ComponenteTeste()
{
    InicializarNFe();
    // Answers from the key, environment, state and recipient alone. The date, amounts, digest and
    // version are ignored, so the expected text can be written by hand.
    QRCode = [](int cUF, TdfxTipoAmbiente ambiente, const QString& chave, const QString& destinatario, const QDateTime&,
                 const Decimal&, const Decimal&, const QString&, double) {
        return QStringLiteral("https://qr.exemplo/?p=%1|2|%2|%3|%4")
            .arg(chave)
            .arg(ambiente == TdfxTipoAmbiente::taProducao ? 1 : 2)
            .arg(cUF)
            .arg(destinatario);
    };
}

nfe::TNFe& ComponenteTeste::novaNota(TipoFixtura tipo, int numero)
{
    // The note belongs to this component's list, so the reference must not outlive the component.
    nfe::TNFe& n = NotasFiscais().Add().NFe;
    PreencheNFCe(n, tipo, numero);
    return n;
}

nfe::TNFe& ComponenteTeste::carregaNota(TipoFixtura tipo, int numero)
{
    // A second component does the writing, so this one's list receives only the note that was read
    // back.
    ComponenteTeste escritor;
    nfe::NotaFiscal& original = escritor.NotasFiscais().Add();
    PreencheNFCe(original.NFe, tipo, numero);
    const auto& p = original.NFe.procNFe;
    QString xml = original.GerarXML();
    // Drops whatever precedes the NFe element, because an XML declaration is not allowed inside
    // the nfeProc wrapper.
    xml = xml.mid(xml.indexOf(QStringLiteral("<NFe")));
    QString protocolo;
    // Contingency notes have no protocol number and are therefore wrapped without a protNFe
    // element.
    if (!p.nProt.isEmpty())
        protocolo = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>%1</tpAmb><verAplic>SP_NFCE</verAplic>"
                                   "<chNFe>%2</chNFe><dhRecbto>%3</dhRecbto><nProt>%4</nProt><digVal>%5</digVal>"
                                   "<cStat>%6</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>")
                        .arg(original.NFe.Ide.tpAmb == TdfxTipoAmbiente::taProducao ? 1 : 2)
                        .arg(original.NFe.infNFe.ID.mid(3), p.dhRecbto.toString(Qt::ISODate), p.nProt,
                            original.NFe.signature.DigestValue)
                        .arg(p.cStat);
    NotasFiscais().LoadFromString(
        QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") + xml + protocolo
        + QStringLiteral("</nfeProc>"));
    return NotasFiscais().Items(NotasFiscais().Count() - 1).NFe;
}

namespace {

QString chave(int numero, TdfxTipoEmissao tipo)
{
    // State 35, 2612, CNPJ, model 65, series 1, number, emission type, code; the check digit is not
    // checked by the print-outs.
    return QStringLiteral("3526121234567800019565001%1%2%3")
        .arg(numero, 9, 10, QChar(u'0'))
        .arg(tipo == TdfxTipoEmissao::teNormal ? 1 : 9)
        .arg(QStringLiteral("123456789"));
}

void item(nfe::TNFe& n, int numero, const QString& codigo, const QString& descricao, const Decimal& qtd,
    const Decimal& unitario, const Decimal& desconto)
{
    auto& det = n.Det.New();
    det.Prod.nItem = numero;
    det.Prod.cProd = codigo;
    det.Prod.cEAN = QStringLiteral("SEM GTIN");
    det.Prod.xProd = descricao;
    det.Prod.uCom = QStringLiteral("UN");
    det.Prod.qCom = qtd;
    det.Prod.vUnCom = unitario;
    det.Prod.vProd = (qtd * unitario).arredondado(2, Arredondamento::MeioParaCima);
    det.Prod.vDesc = desconto;
}

} // namespace

QString QRCodeFixtura(int numero)
{
    return QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=")
        + chave(numero, TdfxTipoEmissao::teNormal) + QStringLiteral("|2|1|1|3F2A9B7C01D4E5F60718293A4B5C6D7E8F901A2B");
}

std::unique_ptr<nfe::TNFe> NovaNFCe(TipoFixtura tipo, int numero)
{
    auto nota = std::make_unique<nfe::TNFe>();
    PreencheNFCe(*nota, tipo, numero);
    return nota;
}

void PreencheNFCe(nfe::TNFe& nota, TipoFixtura tipo, int numero)
{
    nfe::TNFe* n = &nota;
    const TdfxTipoEmissao emissao
        = tipo == TipoFixtura::Contingencia ? TdfxTipoEmissao::teOffLine : TdfxTipoEmissao::teNormal;
    n->infNFe.ID = QStringLiteral("NFe") + chave(numero, emissao);
    n->infNFe.Versao = 4;
    n->Ide.cUF = 35;
    n->Ide.mod = 65;
    n->Ide.serie = 1;
    n->Ide.nNF = numero;
    n->Ide.dEmi = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15), QTimeZone(-3 * 3600));
    n->Ide.tpEmis = emissao;
    n->Ide.tpAmb = tipo == TipoFixtura::Homologacao ? TdfxTipoAmbiente::taHomologacao : TdfxTipoAmbiente::taProducao;
    n->Emit.CNPJCPF = QStringLiteral("12345678000195");
    n->Emit.xNome = QStringLiteral("PADARIA PÃO DOURADO LTDA");
    n->Emit.xFant = QStringLiteral("PÃO DOURADO");
    n->Emit.IE = QStringLiteral("111222333444");
    n->Emit.EnderEmit.xLgr = QStringLiteral("PRAÇA DA SÉ");
    n->Emit.EnderEmit.nro = QStringLiteral("100");
    n->Emit.EnderEmit.xBairro = QStringLiteral("SÉ");
    n->Emit.EnderEmit.xMun = QStringLiteral("SÃO PAULO");
    n->Emit.EnderEmit.UF = QStringLiteral("SP");
    n->Emit.EnderEmit.CEP = 1001000;
    n->Emit.EnderEmit.fone = QStringLiteral("1133334444");

    if (tipo == TipoFixtura::Estrangeiro) {
        n->Dest.idEstrangeiro = QStringLiteral("AB1234567");
        n->Dest.xNome = QStringLiteral("JOHN SMITH");
    } else if (tipo != TipoFixtura::SemConsumidor) {
        n->Dest.CNPJCPF = QStringLiteral("12345678909");
        n->Dest.xNome = QStringLiteral("MARIA DA SILVA");
        n->Dest.EnderDest.xLgr = QStringLiteral("RUA AUGUSTA");
        n->Dest.EnderDest.nro = QStringLiteral("1500");
        n->Dest.EnderDest.xBairro = QStringLiteral("CONSOLAÇÃO");
        n->Dest.EnderDest.xMun = QStringLiteral("SÃO PAULO");
    }

    if (tipo == TipoFixtura::CinquentaItens) {
        for (int i = 1; i <= 50; ++i)
            item(*n, i, QStringLiteral("%1").arg(1000 + i), QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i),
                Decimal(i % 3 + 1), Decimal::fromString(u"2.50"), Decimal(0));
    } else {
        item(*n, 1, QStringLiteral("7891"), QStringLiteral("PÃO FRANCÊS KG"), Decimal::fromString(u"0.750"),
            Decimal::fromString(u"18.90"), Decimal(0));
        item(*n, 2, QStringLiteral("7892"), QStringLiteral("LEITE INTEGRAL 1L"), Decimal(2),
            Decimal::fromString(u"5.49"), Decimal::fromString(u"1.00"));
        item(*n, 3, QStringLiteral("7893"), QStringLiteral("CAFÉ TORRADO E MOÍDO 500G"), Decimal(1),
            Decimal::fromString(u"22.90"), Decimal(0));
    }
    Decimal vProd, vDesc;
    for (const auto& d : n->Det) {
        vProd += d.Prod.vProd;
        vDesc += d.Prod.vDesc;
    }
    n->Total.ICMSTot.vProd = vProd;
    n->Total.ICMSTot.vDesc = vDesc;
    n->Total.ICMSTot.vNF = vProd - vDesc;
    n->Total.ICMSTot.vTotTrib = Decimal::fromString(u"7.35");

    auto& dinheiro = n->pag.New();
    dinheiro.tPag = TdfxTPag::fpDinheiro;
    dinheiro.vPag = Decimal(20);
    auto& cartao = n->pag.New();
    cartao.tPag = TdfxTPag::fpCartaoCredito;
    cartao.tBand = TdfxTBand::bcVisa;
    cartao.vPag = n->Total.ICMSTot.vNF.valor() - Decimal(20);

    n->InfAdic.infCpl = QStringLiteral("Pedido 4711;Obrigado pela preferência");
    n->signature.DigestValue = QStringLiteral("q0U1bYxCk3aB7sD9fE2gH4iJ6kL=");
    n->infNFeSupl.qrCode = QRCodeFixtura(numero);
    n->infNFeSupl.urlChave = QStringLiteral("www.nfce.fazenda.sp.gov.br/consulta");
    if (tipo != TipoFixtura::Contingencia) {
        n->procNFe.nProt = QStringLiteral("135260000123456");
        n->procNFe.dhRecbto = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 20), QTimeZone(-3 * 3600));
        n->procNFe.cStat = 100;
    }
}

} // namespace pellurix::dfe::printing::teste
