/*
 * Issues one NFC-e, then runs a table of edits over its text and checks the refusal each edit
 * brings. The fixture supplies the authorised note. The test derives from it the context the rules
 * compare against, and requires the unbroken note to pass the full set first. Each case edits the
 * original text, parses the result and hands its NFe node to a single group of rules, so another
 * group cannot answer in its place. Lateness comes last, by moving the clock instead of the note.
 */
#include "EmissaoTeste.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QFile>
#include <functional>

// The tax-authority double refuses an NFC-e as the authority's published rules refuse it, each rule with its code and
// text: the program's note, authorised by the double, with one field broken is refused by the rule it breaks.
namespace pellurix {
namespace {

using teste::ContextoSefaz;
using teste::NoSefaz;
using teste::RejeicaoSefaz;

// The starting note comes from the program's own emission, so the cases break a document as the
// program writes it, not a handmade sample.
class RegrasDuploSefazNFCe : public teste::EmissaoTeste {
protected:
    // The NFC-e of the fixture's order as the double authorised it (the <NFe> element).
    QString notaAutorizada()
    {
        QStringList andamento;
        // An ASSERT cannot stand in a method that returns a value, so a failed emission is only
        // recorded here; the test stops on an empty note.
        EXPECT_TRUE(Emite_NFCe_Pedido(pedido, 0, 0, andamento)) << andamento.join(QLatin1Char('\n')).toStdString();
        QFile f(arquivoXml(
            valor(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { ultimaNFC() }).trimmed()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString xml = QString::fromUtf8(f.readAll());
        const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
        const qsizetype b = xml.indexOf(QLatin1String("</NFe>"));
        // The closing tag has six characters, so with a = 100 and b = 900 the cut takes 806 and
        // ends with the tag. What the file holds around the element is left out.
        return a < 0 || b < 0 ? QString() : xml.mid(a, b + 6 - a);
    }
};

QString comCampoNFCe(const QString& xml, const QString& campo, const QString& novo)
{
    return teste::Campo_Trocado_Sefaz(xml, campo, novo);
}

// The text `novo` put right after the first `depoisDe`.
QString inserindoNFCe(QString xml, const QString& depoisDe, const QString& novo)
{
    // A missing anchor returns the text unchanged, which the loop below turns into a failure of
    // the case.
    const qsizetype i = xml.indexOf(depoisDe);
    return i < 0 ? xml : xml.insert(i + depoisDe.size(), novo);
}

TEST_F(RegrasDuploSefazNFCe, CadaRegraDaNFCeComSeuCodigoETexto)
{
    const QString nfe = notaAutorizada();
    ASSERT_FALSE(nfe.isEmpty());
    ContextoSefaz contexto;
    // The QR Code's hash depends on this code, so it must be the one the note was issued with.
    contexto.cscs.insert(1, QLatin1String(teste::SefazTeste::kCSCTeste));
    contexto.urlsQRCode.insert(
        QStringLiteral("SP_H"), QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode"));
    // Kept as text, because the exit-date case writes the same value back into the note.
    const QString emissao = nfe.section(QStringLiteral("<dhEmi>"), 1).section(QStringLiteral("</dhEmi>"), 0, 0);
    // The clock stands at the note's own issue time, so the date rules do not depend on when or
    // how slowly the test runs.
    contexto.agora = QDateTime::fromString(emissao, Qt::ISODate);
    // Without this baseline, a refusal further down could come from the note itself and not from
    // the edit.
    ASSERT_EQ(teste::Confere_Regras_NFe(nfe, contexto).cStat, 0) << teste::Confere_Regras_NFe(nfe, contexto).xMotivo.toStdString();

    using Grupo = std::function<RejeicaoSefaz(const NoSefaz&)>;
    const Grupo modelo = [](const NoSefaz& n) { return teste::Confere_NFCe(n); };
    // The context is captured by reference: a change to it before the loop ends would reach every
    // QR Code case.
    const Grupo qr = [&](const NoSefaz& n) { return teste::Confere_QRCode_NFCe(n, contexto); };
    const Grupo pagamentos = [](const NoSefaz& n) { return teste::Confere_Pagamentos_NFe(n); };
    // Taken exactly as it stands in the note, since the cases below find it again by its whole
    // text. A CDATA wrapper has 9 characters before the content and 3 after, hence the 12: 112
    // characters leave 100.
    QString qrCode = nfe.section(QStringLiteral("<qrCode>"), 1).section(QStringLiteral("</qrCode>"), 0, 0);
    if (qrCode.startsWith(QLatin1String("<![CDATA[")))
        qrCode = qrCode.mid(9, qrCode.size() - 12);
    ASSERT_TRUE(qrCode.contains(QLatin1String("?p="))) << qrCode.toStdString();
    const struct {
        const char* nome;
        Grupo grupo;
        std::function<QString(const QString&)> quebrar;
        int cStat;
        const char* texto;
    } casos[] = {
        { "para outro estado", modelo, [](const QString& x) { return comCampoNFCe(x, QStringLiteral("idDest"), QStringLiteral("2")); },
            707, "NFC-e para operacao interestadual ou com o exterior" },
        { "para revenda", modelo, [](const QString& x) { return comCampoNFCe(x, QStringLiteral("indFinal"), QStringLiteral("0")); },
            716, "NFC-e em operacao nao destinada a consumidor final" },
        { "pela internet", modelo, [](const QString& x) { return comCampoNFCe(x, QStringLiteral("indPres"), QStringLiteral("2")); },
            717, "NFC-e em operacao nao presencial" },
        { "DANFE retrato", modelo, [](const QString& x) { return comCampoNFCe(x, QStringLiteral("tpImp"), QStringLiteral("1")); },
            709, "NFC-e com formato de DANFE invalido" },
        { "complementar", modelo, [](const QString& x) { return comCampoNFCe(x, QStringLiteral("finNFe"), QStringLiteral("2")); },
            715, "NFC-e com finalidade invalida" },
        { "com data de saída", modelo,
            [&](const QString& x) {
                return inserindoNFCe(x, QStringLiteral("</dhEmi>"), QStringLiteral("<dhSaiEnt>") + emissao + QStringLiteral("</dhSaiEnt>"));
            },
            705, "NFC-e com data de entrada/saida" },
        { "referenciando outra nota", modelo,
            [](const QString& x) {
                return inserindoNFCe(x, QStringLiteral("</cMunFG>"),
                    QStringLiteral("<NFref><refNFe>35260311222333000181550010000000011000000014</refNFe></NFref>"));
            },
            708, "NFC-e nao pode referenciar documento fiscal" },
        { "CFOP de remessa", modelo, [](const QString& x) { return comCampoNFCe(x, QStringLiteral("CFOP"), QStringLiteral("5949")); },
            725, "NFC-e com CFOP invalido" },
        { "IE do consumidor", modelo,
            [](const QString& x) { return inserindoNFCe(x, QStringLiteral("<indIEDest>9</indIEDest>"), QStringLiteral("<IE>110042490114</IE>")); },
            729, "NFC-e com informacao da IE do destinatario" },
        { "primeiro item sem o texto da homologação", modelo,
            [](const QString& x) { return comCampoNFCe(x, QStringLiteral("xProd"), QStringLiteral("CANETA AZUL")); }, 373,
            "Descricao do primeiro item diferente de NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL" },
        { "endereço de outra SEFAZ", qr,
            [&](const QString& x) {
                // Only the address changes; the parameters after it stay as issued, so the
                // difference lies in the site alone.
                return QString(x).replace(QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode"),
                    QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode"));
            },
            395, "Endereco do site da UF da Consulta via QR-Code diverge do previsto" },
        { "chave de outra nota", qr,
            [&](const QString& x) {
                QString outro = qrCode;
                // Skips the two characters of the parameter's name, then 30 of the access key.
                // Positions 25 to 33 of the key hold the note's number, so the state, month and
                // CNPJ stay intact.
                const qsizetype i = outro.indexOf(QLatin1String("p=")) + 2 + 30;
                // A 9 becomes 8 and anything else becomes 9, so the character differs whatever the
                // number was.
                outro[i] = outro[i] == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
                return QString(x).replace(qrCode, outro);
            },
            397, "Parametro do QR-Code divergente da Nota Fiscal (chAcesso)" },
        { "versão 3", qr,
            [&](const QString& x) {
                QString outro = qrCode;
                // Matches do not overlap, so in |2|2|1| only the first 2, the version, is
                // replaced, giving |3|2|1|.
                return QString(x).replace(qrCode, outro.replace(QStringLiteral("|2|"), QStringLiteral("|3|")));
            },
            398, "Parametro nVersao do QR-Code difere do previsto" },
        { "hash de outro CSC", qr,
            [&](const QString& x) {
                QString outro = qrCode;
                outro.chop(1);
                // The hash ends the parameter. Swapping its last character, 0 for 1 or another for
                // 0, keeps its length and leaves the fields before it matching the note.
                outro += qrCode.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
                return QString(x).replace(qrCode, outro);
            },
            464, "Codigo de Hash no QR-Code difere do calculado" },
        { "cartão sem o grupo do cartão", pagamentos,
            [](const QString& x) { return comCampoNFCe(x, QStringLiteral("tPag"), QStringLiteral("03")); }, 391,
            "Nao informados os dados do cartao de credito / debito nas Formas de Pagamento da Nota Fiscal" },
        { "cartão integrado sem a autorização", pagamentos,
            [](const QString& x) {
                // Two edits: the payment becomes a card one, then gets a card group without
                // authorisation data. With the group present, the refusal moves on from 391 to
                // 392.
                return inserindoNFCe(comCampoNFCe(x, QStringLiteral("tPag"), QStringLiteral("03")), QStringLiteral("</vPag>"),
                    QStringLiteral("<card><tpIntegra>1</tpIntegra></card>"));
            },
            392, "Nao informados os dados da operacao de pagamento por cartao de credito / debito" },
        { "sem pagamento com valor", pagamentos,
            [](const QString& x) { return comCampoNFCe(x, QStringLiteral("tPag"), QStringLiteral("90")); }, 851,
            "Valor do pagamento deve ser zero para meio de pagamento Sem Pagamento (tPag=90)" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString quebrado = c.quebrar(nfe);
        // An edit that found nothing to change stops here, instead of showing up as a wrong code.
        ASSERT_NE(quebrado, nfe);
        // The tree is owned here and must outlive the check, which works on a node inside it.
        const std::unique_ptr<NoSefaz> raiz = teste::Arvore_Sefaz(quebrado);
        ASSERT_TRUE(raiz->em(QStringLiteral("NFe")));
        const RejeicaoSefaz r = c.grupo(*raiz->em(QStringLiteral("NFe")));
        // A wrong answer is recorded and the next case still runs, while the assertions above end
        // the whole test.
        EXPECT_EQ(r.cStat, c.cStat) << r.xMotivo.toStdString();
        EXPECT_EQ(r.xMotivo, QStringLiteral("Rejeicao: ") + QString::fromUtf8(c.texto));
    }

    // Sent in the normal way, it must arrive within minutes of its issue.
    ContextoSefaz atrasada = contexto;
    // The clock was the issue time itself, so the note is exactly 600 seconds old. The change is
    // made on a copy of the context.
    atrasada.agora = contexto.agora.addSecs(10 * 60);
    const std::unique_ptr<NoSefaz> raiz = teste::Arvore_Sefaz(nfe);
    const RejeicaoSefaz r = teste::Confere_Datas_NFe(*raiz->em(QStringLiteral("NFe")), atrasada);
    EXPECT_EQ(r.cStat, 704);
    EXPECT_EQ(r.xMotivo, QStringLiteral("Rejeicao: NFC-e com Data-Hora de emissao atrasada"));
}

} // namespace
} // namespace pellurix
