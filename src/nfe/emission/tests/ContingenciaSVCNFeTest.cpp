#include "config/ConfigNFE_DFX.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFile>

// An NF-e in contingency goes to the virtual contingency authority of its state and is authorised there; a services
// table without that authority's address sends nothing, stores nothing as sent and says so, never blaming the
// note's typing.
namespace pellurix::nfe::teste {
namespace {

class ContingenciaSVCNFe : public EnvioNFeTeste {
protected:
    // A sale inside São Paulo saved in the virtual contingency mode (the issuer's state: SVC-AN).
    qint64 novaNFEmContingencia()
    {
        config(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QStringLiteral("Contingencia SCAN"));
        NFTeste nf;
        ItemTeste i;
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        return gravar(nf);
    }
    QString status(qint64 chave) const
    {
        return Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { chave })
            .toString()
            .trimmed();
    }
};

TEST_F(ContingenciaSVCNFe, AutorizadaNaContingenciaDoEstado)
{
    const qint64 nf = novaNFEmContingencia();
    ASSERT_TRUE(prepararEnvio(nf));
    EXPECT_EQ(Envia_NF(*hospede), kPassoOK) << envio.andamento.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status(nf), QStringLiteral("100"));
    const QString chave = envio.chaveAcesso;
    EXPECT_EQ(chave.mid(34, 1), QStringLiteral("6")); // tpEmis in the key
    EXPECT_EQ(sefaz->situacao(chave), 100);
    EXPECT_TRUE(sefaz->chamadas().contains(QStringLiteral("SVC-AN:NFeAutorizacao4")))
        << sefaz->chamadas().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(sefaz->chamadas().contains(QStringLiteral("NFeAutorizacao4")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(ContingenciaSVCNFe, TabelaSemOServicoNaoCulpaADigitacao)
{
    // The installation's table as an older program wrote it: the states' and the national environment's addresses,
    // no virtual contingency authority.
    QByteArray tabela = sefaz->tabelaServicos();
    tabela.truncate(tabela.indexOf("[NFe_SVC-AN_"));
    QFile arquivo(pasta(QStringLiteral("servicos_sem_svc.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly) && arquivo.write(tabela) == tabela.size());
    arquivo.close();
    definirAmbienteWebServicesNFe({ arquivo.fileName() });

    const qint64 nf = novaNFEmContingencia();
    ASSERT_TRUE(prepararEnvio(nf));
    mensagens().responder(RespOK);
    EXPECT_EQ(Envia_NF(*hospede), QString());
    ASSERT_FALSE(mensagens().registros().isEmpty());
    const auto& caixa = mensagens().registros().last();
    EXPECT_EQ(caixa.titulo, QStringLiteral("SERVIÇO DA SEFAZ FORA DA TABELA"));
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("não tem erro de digitação"))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("A NF não foi enviada."))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.texto.contains(QStringLiteral("NFe_SVC-AN_H"))) << caixa.texto.toStdString();
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("erro de digitação da NF")));
    // Nothing went out: the note is not left as one whose outcome the authority must be asked about.
    EXPECT_NE(status(nf), QStringLiteral("103"));
    EXPECT_TRUE(sefaz->chamadas().isEmpty()) << sefaz->chamadas().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix::nfe::teste
