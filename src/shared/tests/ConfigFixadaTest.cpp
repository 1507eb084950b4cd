#include "shared/config/ConfigFixada.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"

#include <QSqlDatabase>
#include <functional>

namespace pellurix {
namespace {

class ConfigFixadaTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-FIXADA"), QStringLiteral("antigo"), QStringLiteral("N")));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-OUTRA"), QStringLiteral("7"), QStringLiteral("N")));
    }

    // Statements the main connection asked for since it opened.
    quint64 comandos() const { return firebird::driverFirebird(banco())->conexao()->comandosPedidos(); }

    // Statements `leituras` asked for.
    quint64 custo(const std::function<void()>& leituras) const
    {
        const quint64 antes = comandos();
        leituras();
        return comandos() - antes;
    }

    static QString lida() { return Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-FIXADA")); }

    // Another workstation saves the key: its own attachment, a statement of its own, committed. Nothing of it
    // passes through this program's driver.
    void outraEstacaoGrava(const QString& valor)
    {
        firebird::ParametrosConexao p;
        p.banco = banco().databaseName();
        p.usuario = banco().userName();
        p.senha = banco().password();
        firebird::ConexaoFirebird outra(p);
        const quint64 id = outra.iniciarTransacao({});
        std::unique_ptr<firebird::ComandoPreparado> comando
            = outra.preparar(QStringLiteral("update CONFIG set CONTEUDO = '%1' where SECAO_CAMPO = 'TESTE-FIXADA' and "
                                            "FILIAL = 1")
                                 .arg(valor),
                outra.transacao(id));
        firebird::Status st;
        comando->comando()->execute(&st, outra.transacao(id), nullptr, nullptr, nullptr, nullptr);
        st.verificar();
        outra.devolver(std::move(comando));
        outra.confirmar(id);
    }
};

// A read that checks the key is there asks once, not once to find it and again for its content; inside a unit
// each key of each branch is read once, whichever reader asks and however often, and a missing key is still
// reported at every read.
TEST_F(ConfigFixadaTest, CadaChaveLidaUmaVezPorUnidade)
{
    EXPECT_EQ(custo([] { EXPECT_EQ(lida(), QStringLiteral("antigo")); }), 1u);
    EXPECT_EQ(custo([] { EXPECT_TRUE(Existe_Chave_Config(QStringLiteral("teste-fixada"), QStringLiteral("1"))); }), 1u);
    EXPECT_EQ(custo([] { lida(); }), 1u) << "outside a unit every read asks the database";

    for (int i = 0; i < 3; ++i)
        mensagens().responder(RespOK);
    const qsizetype avisos = mensagens().registros().size();
    const quint64 naUnidade = custo([] {
        const Config_Fixada unidade;
        EXPECT_EQ(lida(), QStringLiteral("antigo"));
        EXPECT_EQ(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("teste-fixada"), false),
            QStringLiteral("antigo"));
        EXPECT_EQ(Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("TESTE-FIXADA"), QStringLiteral(" 1")),
            QStringLiteral("antigo"));
        EXPECT_TRUE(Existe_Chave_Config(QStringLiteral("TESTE-FIXADA"), QStringLiteral("1")));
        EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-OUTRA")), QStringLiteral("7"));
        EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-OUTRA")), QStringLiteral("7"));
        {
            const Config_Fixada aninhada; // a unit inside the unit shares its reads
            EXPECT_EQ(lida(), QStringLiteral("antigo"));
        }
        EXPECT_EQ(lida(), QStringLiteral("antigo"));
        EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-AUSENTE")), QString());
        EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-AUSENTE")), QString());
        EXPECT_EQ(
            Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("TESTE-AUSENTE"), false), QStringLiteral("0"));
        EXPECT_EQ(
            Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("TESTE-FIXADA"), QStringLiteral("2")), QString())
            << "another branch's row is another read";
    });
    EXPECT_EQ(naUnidade, 4u) << "two keys, a missing one and another branch's";
    EXPECT_EQ(mensagens().registros().size() - avisos, 3) << "a missing row reported at each checked read";

    EXPECT_EQ(custo([] { lida(); }), 1u) << "the unit's reads end with it";
}

// Whatever routine of the program changes the settings, the unit's next read sees the change: the reads kept
// are dropped at once. A change undone is undone for the unit too.
TEST_F(ConfigFixadaTest, AlteracaoDoProgramaVistaNaLeituraSeguinte)
{
    const auto daChave = [] {
        return Condicao(QStringLiteral(" where SECAO_CAMPO = ? AND FILIAL = ?"), { QStringLiteral("TESTE-FIXADA"), 1 });
    };
    struct Caso {
        const char* nome;
        std::function<void()> altera;
        QString esperado;
    };
    const Caso casos[] = {
        { "the settings' writer",
            [] { ConfigGrava(QStringLiteral("TESTE-FIXADA"), QStringLiteral("novo"), QStringLiteral("N")); },
            QStringLiteral("novo") },
        { "the writer inside a unit of work",
            [] {
                UnidadeDeTrabalho unidade;
                ConfigGrava_Na_Transacao(
                    QStringLiteral("TESTE-FIXADA"), QStringLiteral("novo"), QStringLiteral("1"), unidade);
                unidade.commit();
            },
            QStringLiteral("novo") },
        { "a statement of a unit of work",
            [] {
                UnidadeDeTrabalho unidade;
                RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?"),
                    unidade, { QStringLiteral("novo"), QStringLiteral("TESTE-FIXADA"), 1 });
                unidade.commit();
            },
            QStringLiteral("novo") },
        { "the generic column writer",
            [&] {
                UnidadeDeTrabalho unidade;
                AlteraRegistro(
                    QStringLiteral("CONFIG"), QStringLiteral("CONTEUDO"), QStringLiteral("novo"), daChave(), unidade);
                unidade.commit();
            },
            QStringLiteral("novo") },
        { "a statement committing on its own",
            [] {
                QSqlQuery q
                    = Cria_Query(QStringLiteral("update config set conteudo = ? where secao_campo = ? and filial = ?"));
                executar(q, { QStringLiteral("novo"), QStringLiteral("TESTE-FIXADA"), 1 });
            },
            QStringLiteral("novo") },
        { "the row deleted",
            [] {
                UnidadeDeTrabalho unidade;
                RodaSqlGenerico(QStringLiteral("delete from CONFIG where SECAO_CAMPO = 'TESTE-FIXADA'"), unidade);
                unidade.commit();
            },
            QString() },
        { "a change read inside its unit of work, then rolled back",
            [] {
                UnidadeDeTrabalho unidade;
                RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = 'desfeito' WHERE SECAO_CAMPO = "
                                               "'TESTE-FIXADA'"),
                    unidade);
                const TransacaoEmUso emUso(unidade);
                EXPECT_EQ(lida(), QStringLiteral("desfeito"));
            },
            QStringLiteral("antigo") },
    };
    for (const Caso& caso : casos) {
        ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-FIXADA"), QStringLiteral("antigo"), QStringLiteral("N")));
        const Config_Fixada unidade;
        ASSERT_EQ(lida(), QStringLiteral("antigo"));
        caso.altera();
        if (caso.esperado.isEmpty()) { // the deleted key is reported at each read
            mensagens().responder(RespOK);
            mensagens().responder(RespOK);
        }
        EXPECT_EQ(lida(), caso.esperado) << caso.nome;
        EXPECT_EQ(custo([] { lida(); }), 0u) << caso.nome << ": read again once, then kept";
    }
}

// A key the workstations change while they work (a number handed out) is read afresh at every read, and its
// change spares what the unit keeps.
TEST_F(ConfigFixadaTest, ChaveVivaLidaSempreESuaAlteracaoPoupaAsOutras)
{
    const QString viva = QStringLiteral("NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E");
    ASSERT_TRUE(ConfigGrava(viva, QStringLiteral("10"), QStringLiteral("N")));
    const Config_Fixada unidade;
    ASSERT_EQ(lida(), QStringLiteral("antigo"));
    EXPECT_EQ(custo([&] { EXPECT_EQ(Le_Config(QStringLiteral("TXT"), viva), QStringLiteral("10")); }), 1u);
    EXPECT_EQ(custo([&] {
        UnidadeDeTrabalho escrita;
        RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = "
                                       "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E' AND FILIAL = ?"),
            escrita, { QStringLiteral("11"), 1 });
        escrita.commit();
    }),
        1u);
    EXPECT_EQ(custo([] { EXPECT_EQ(lida(), QStringLiteral("antigo")); }), 0u);
    EXPECT_EQ(custo([&] { EXPECT_EQ(Le_Config(QStringLiteral("TXT"), viva), QStringLiteral("11")); }), 1u);
}

// Another workstation's change is no change of this program: a unit keeps what it read, the next unit sees it,
// and outside a unit it is seen at once, as ever.
TEST_F(ConfigFixadaTest, AlteracaoDeOutraEstacaoVistaNaUnidadeSeguinte)
{
    {
        const Config_Fixada unidade;
        ASSERT_EQ(lida(), QStringLiteral("antigo"));
        outraEstacaoGrava(QStringLiteral("da outra"));
        EXPECT_EQ(lida(), QStringLiteral("antigo"));
    }
    {
        const Config_Fixada seguinte;
        EXPECT_EQ(lida(), QStringLiteral("da outra"));
    }
    outraEstacaoGrava(QStringLiteral("outra vez"));
    EXPECT_EQ(lida(), QStringLiteral("outra vez"));
}

// A unit's first read of a branch brings, in the same statement, the keys the previous unit of its kind read
// there: values as of that read, a missing key still missing (and still reported), a key the workstations change
// read afresh every time, a change of the program seen at once, and another workstation's change seen by the
// next unit. Units made elsewhere are of another kind.
TEST_F(ConfigFixadaTest, UnidadeLeDeUmaVezAsChavesDaAnterior)
{
    const QString viva = QStringLiteral("NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E");
    ASSERT_TRUE(ConfigGrava(viva, QStringLiteral("10"), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-TERCEIRA"), QStringLiteral("3"), QStringLiteral("N")));
    const auto outra = [] { return Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-OUTRA")); };
    const auto terceira = [] { return Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-TERCEIRA")); };
    const auto ausente = [this] {
        mensagens().responder(RespOK);
        return Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-AUSENTE"));
    };
    const auto daViva = [&] { return Le_Config(QStringLiteral("TXT"), viva); };
    // Units of one kind: all made here.
    const auto naUnidade = [](const std::function<void()>& leituras) {
        const Config_Fixada unidade;
        leituras();
    };

    EXPECT_EQ(custo([&] {
        naUnidade([&] {
            EXPECT_EQ(lida(), QStringLiteral("antigo"));
            EXPECT_EQ(outra(), QStringLiteral("7"));
            EXPECT_EQ(ausente(), QString());
            EXPECT_EQ(daViva(), QStringLiteral("10"));
        });
    }),
        4u)
        << "the first unit of its kind reads key by key";

    const qsizetype avisos = mensagens().registros().size();
    outraEstacaoGrava(QStringLiteral("da outra"));
    EXPECT_EQ(custo([&] {
        naUnidade([&] {
            EXPECT_EQ(outra(), QStringLiteral("7"));
            EXPECT_EQ(lida(), QStringLiteral("da outra")) << "another workstation's change, seen by the next unit";
            EXPECT_EQ(ausente(), QString());
            EXPECT_EQ(daViva(), QStringLiteral("10"));
            EXPECT_EQ(daViva(), QStringLiteral("10"));
            EXPECT_EQ(terceira(), QStringLiteral("3")) << "a key the previous unit did not read";
            EXPECT_EQ(lida(), QStringLiteral("da outra"));
        });
    }),
        4u)
        << "the previous unit's keys in one statement, the live key at each read, the new key on its own";
    EXPECT_EQ(mensagens().registros().size() - avisos, 1) << "the missing key is still reported";

    EXPECT_EQ(custo([&] {
        naUnidade([&] {
            EXPECT_EQ(terceira(), QStringLiteral("3"));
            EXPECT_EQ(lida(), QStringLiteral("da outra"));
            ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-OUTRA"), QStringLiteral("8"), QStringLiteral("N")));
            EXPECT_EQ(outra(), QStringLiteral("8")) << "a change of the program, seen at once";
            EXPECT_EQ(lida(), QStringLiteral("da outra"));
            EXPECT_EQ(ausente(), QString());
        });
    }) - custo([] { ConfigGrava(QStringLiteral("TESTE-OUTRA"), QStringLiteral("8"), QStringLiteral("N")); }),
        2u)
        << "after the change, the unit's keys in one statement again";

    EXPECT_EQ(custo([&] {
        const Config_Fixada deOutroTipo;
        EXPECT_EQ(lida(), QStringLiteral("da outra"));
        EXPECT_EQ(outra(), QStringLiteral("8"));
    }),
        2u)
        << "a unit made elsewhere learns nothing from these";
}

// The keys read ahead are looked up one by one in the keys' index, not picked out of all the branch's settings (a
// shop keeps hundreds of them: the demo base already several hundred).
TEST_F(ConfigFixadaTest, LeituraAdiantadaSoLeAsLinhasDasChaves)
{
    const auto duasChaves = [] {
        const Config_Fixada unidade;
        EXPECT_EQ(lida(), QStringLiteral("antigo"));
        EXPECT_EQ(Le_Config(QStringLiteral("NUM"), QStringLiteral("TESTE-OUTRA")), QStringLiteral("7"));
    };
    duasChaves();
    const QStringList config { QStringLiteral("CONFIG") };
    const qint64 antes = teste::linhasDaConexao(config, teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(custo(duasChaves), 1u) << "both keys in one statement";
    EXPECT_LE(teste::linhasDaConexao(config, teste::ContadorDeLinhas::Lidas) - antes, 4);
}

} // namespace
} // namespace pellurix
