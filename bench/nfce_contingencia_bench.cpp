// Sending stored offline-contingency NFC-e from the manager, one after the other, as the evening's resend does
// (a test program over the NFC-e emission tests' installation, against the tax-authority double answering at once):
//   nfce_contingencia_bench
// Each send against its floor: the note's row read by the same query, one plain libcurl POST of the same signed
// note to the double, and the authorisation's updates (note, order, branch's contingency setting) as bare bound
// statements in one transaction. The floor's notes are others of the same kind, so the double sees each key once.
#include "../src/nfce/tests/EmissaoTeste.h"
#include "ComandosBench.h"
#include "EnvioBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "nfce/ContingenciaOffline.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "platform/Caminhos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace pellurix {
namespace {

const int kNotas = bench::tamanho(20, 2);

struct NotaPendente {
    int chave = 0;
    int pedido = 0;
    QString chaveAcesso;
    QString xml;
};

class ContingenciaBench : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Instala_Contingencia_NFCe();
        Instala_Envio_Gerenciador_NFCe();
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA", QStringLiteral("S"));
        config("NFCE_QTD_VIAS_CONTINGENCIA", QStringLiteral("1"));
        // Every order of the bench sells the sample's goods.
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 1000000"), QStringLiteral("bench")));
    }
    void TearDown() override
    {
        definirEnvioNFCeGerenciador({});
        EmissaoTeste::TearDown();
    }

    // Notes issued while the authority refuses every connection: each printed in contingency and stored "-50".
    QList<NotaPendente> notasEmContingencia(int quantas)
    {
        teste::SefazTeste::Roteiro fora;
        fora.falha = teste::SefazTeste::Falha::Recusar;
        sefaz->roteirizar(fora);
        QList<NotaPendente> notas;
        for (int i = 0; i < quantas; ++i) {
            const int pedido = novoPedido();
            QStringList andamento;
            mensagens().responder(RespOK);
            Emite_NFCe_Pedido(pedido, 0, 0, andamento);
            NotaPendente n { ultimaNFC(), pedido, {}, {} };
            n.chaveAcesso = valor(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { n.chave });
            QFile f(plataforma::caminhoLocal(Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, 1) + n.chaveAcesso
                + QStringLiteral("-nfce-contingencia.xml")));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            n.xml = QString::fromUtf8(f.readAll());
            EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { n.chave }),
                QStringLiteral("-50"));
            notas << n;
        }
        sefaz->roteirizar({});
        return notas;
    }
};

// What the database and the double must do for one note's send, done bare.
void envioNu(const NotaPendente& n, bench::Comandos& comando, const teste::SefazTeste& sefaz)
{
    QSqlQuery nota = Cria_Query(
        QStringLiteral("SELECT VN.CHAVE_TABELA, VB.ORIGEM_DOC, VN.CHAVE_NFE, VB.NR_NF, VB.FILIAL FROM VEN_NF VN JOIN "
                       "VEN_BASIC VB ON VB.CHAVE_TABELA = VN.CHAVE_TABELA WHERE VN.CHAVE_TABELA = ?"));
    executar(nota, { n.chave });
    nota.next();
    const QByteArray resposta = bench::postar(sefaz.url(QStringLiteral("NFeAutorizacao4")),
        bench::envelopeAutorizacao(n.xml), bench::Certificados::instancia(), bench::kAcaoAutorizacao);
    bench::confere(resposta.contains("<cStat>100</cStat>"), QStringLiteral("nota autorizada pelo envio nu"));
    UnidadeDeTrabalho u;
    const TransacaoEmUso emUso(u);
    comando(QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '100', NFE_ENVIADA = 'S', NR_RECIBO_NF = ?, TP_EMISS = 9 "
                           "WHERE CHAVE_TABELA = ?"),
        u, { QStringLiteral("135000000000001"), n.chave });
    comando(QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = ?, VENDA = 'S', STATUS = 'Q' "
                           "WHERE CHAVE_TABELA = ?"),
        u, { QStringLiteral("NFC01-%1").arg(n.chave), n.pedido });
    comando(QStringLiteral("UPDATE VEN_BASIC SET NR_PED_ORC_OS = ? WHERE CHAVE_TABELA = ?"), u,
        { QStringLiteral("NFC01-%1-%1").arg(n.chave), n.chave });
    comando(QStringLiteral("UPDATE CONFIG SET CONTEUDO = '1' WHERE SECAO_CAMPO = "
                           "'NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA' AND FILIAL = 1"),
        u);
    u.commit();
}

TEST_F(ContingenciaBench, ReenvioDoGerenciador)
{
    // The first note of a contingency leaves an abandoned one behind, settled by the first send: a warm-up.
    QList<NotaPendente> notas = notasEmContingencia(2 * kNotas + 1);
    ASSERT_FALSE(HasFailure());
    QStringList andamento;
    envioNFCeGerenciador().enviarContingencia(notas[0].chave, notas[0].xml, andamento);
    ASSERT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { notas[0].chave }),
        QStringLiteral("100"))
        << andamento.join(QLatin1Char('\n')).toStdString();
    notas.removeFirst();

    // Taken in turns, a send of ours and a bare one, so the machine's other load weighs on both alike.
    std::vector<double> nossos, nus;
    bench::Comandos comando;
    for (int i = 0; i < kNotas; ++i) {
        const NotaPendente& nossa = notas[2 * i];
        const NotaPendente& nua = notas[2 * i + 1];
        QElapsedTimer t;
        t.start();
        envioNFCeGerenciador().enviarContingencia(nossa.chave, nossa.xml, andamento);
        nossos.push_back(bench::msDesde(t));
        ASSERT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nossa.chave }),
            QStringLiteral("100"))
            << andamento.join(QLatin1Char('\n')).toStdString();
        t.restart();
        envioNu(nua, comando, *sefaz);
        nus.push_back(bench::msDesde(t));
    }
    ASSERT_EQ(bench::codigoSaida(), 0);
    const double nosso = bench::mediana(nossos);
    const double nu = bench::mediana(nus);
    std::printf("[ reenvio ] contingência pelo gerenciador: %.2f ms por nota x piso (consulta, POST nu, "
                "atualizações nuas) %.2f ms = %.2f\n",
        nosso, nu, nosso / nu);
}

} // namespace
} // namespace pellurix
