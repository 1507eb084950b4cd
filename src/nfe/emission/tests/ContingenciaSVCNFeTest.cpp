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
    // The issuer's state, and a services table of the double written for it and used by the program.
    struct Estado {
        const char *uf, *cidade, *codigoCidade, *cep, *ie;
    };
    void servirEstado(const Estado& e, const QByteArray& tabela)
    {
        config(QStringLiteral("EMPRESA-UF"), QString::fromLatin1(e.uf));
        config(QStringLiteral("EMPRESA-CIDADE"), QString::fromLatin1(e.cidade));
        config(QStringLiteral("EMPRESA-CIDADE-CODIGO"), QString::fromLatin1(e.codigoCidade));
        config(QStringLiteral("EMPRESA-CEP"), QString::fromLatin1(e.cep));
        config(QStringLiteral("EMPRESA-INSC_ESTADUAL"), QString::fromLatin1(e.ie));
        QFile arquivo(pasta(QStringLiteral("servicos_%1.ini").arg(QLatin1String(e.uf))));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly) && arquivo.write(tabela) == tabela.size());
        arquivo.close();
        definirAmbienteWebServicesNFe({ arquivo.fileName() });
    }
    // A sale inside the issuer's state saved in the virtual contingency mode.
    qint64 novaNFEmContingencia(const Estado& e)
    {
        config(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QStringLiteral("Contingencia SCAN"));
        NFTeste nf;
        ItemTeste i;
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QString::fromLatin1(e.uf);
        nf.nf[QStringLiteral("CIDADE_CLI")] = QString::fromLatin1(e.cidade);
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QString::fromLatin1(e.codigoCidade);
        return gravar(nf);
    }
    static constexpr Estado kSaoPaulo { "SP", "SAO PAULO", "3550308", "01001-000", "110.042.490.114" };
    QString status(qint64 chave) const
    {
        return Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { chave })
            .toString()
            .trimmed();
    }
};

// São Paulo's contingency is the national one (tpEmis 6), Goiás's the Rio Grande do Sul's (tpEmis 7).
TEST_F(ContingenciaSVCNFe, AutorizadaNaContingenciaDoEstado)
{
    const struct {
        Estado estado;
        const char *autorizador, *tpEmis;
    } casos[] = {
        { kSaoPaulo, "SVC-AN", "6" },
        { { "GO", "GOIANIA", "5208707", "74003-010", "10.987.654-7" }, "SVC-RS", "7" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado.uf);
        servirEstado(c.estado, sefaz->tabelaServicos(QString::fromLatin1(c.estado.uf)));
        const qint64 nf = novaNFEmContingencia(c.estado);
        const qsizetype antes = sefaz->chamadas().size();
        ASSERT_TRUE(prepararEnvio(nf));
        EXPECT_EQ(Envia_NF(*hospede), kPassoOK) << envio.andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(status(nf), QStringLiteral("100"));
        const QString chave = envio.chaveAcesso;
        EXPECT_EQ(chave.mid(34, 1), QString::fromLatin1(c.tpEmis)); // the kind of emission in the key
        EXPECT_EQ(sefaz->situacao(chave), 100);
        const QStringList chamadas = sefaz->chamadas().mid(antes);
        EXPECT_TRUE(chamadas.contains(QLatin1String(c.autorizador) + QStringLiteral(":NFeAutorizacao4")))
            << chamadas.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(chamadas.contains(QStringLiteral("NFeAutorizacao4")));
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
    }
}

TEST_F(ContingenciaSVCNFe, TabelaSemOServicoNaoCulpaADigitacao)
{
    // The installation's table as an older program wrote it: the states' and the national environment's addresses,
    // no virtual contingency authority.
    QByteArray tabela = sefaz->tabelaServicos();
    tabela.truncate(tabela.indexOf("[NFe_SVC-AN_"));
    servirEstado(kSaoPaulo, tabela);
    const qint64 nf = novaNFEmContingencia(kSaoPaulo);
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
