#include "finance/cash/DiaCaixa.h"

#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/OutraConexao.h"

#include <functional>

namespace pellurix {
namespace {

class DiaCaixa : public teste::CaixaBase {
protected:
    bool abrir(const QDate& data, const char* turno = "01", const char* departamento = "LOJA")
    {
        mensagens().responder(RespOK);
        return Abre_Caixa(
            QString::fromUtf8(turno), QString::fromUtf8(departamento), data.toString(QStringLiteral("dd/MM/yyyy")), {});
    }
    // Registers per operator: the operator's LOJA day of shift 01.
    static DiaDeCaixa doOperador(int d, const char* operador)
    {
        return DiaDeCaixa { dia(d), QStringLiteral("01"), QStringLiteral("LOJA"), QString::fromLatin1(operador) };
    }
    bool abrirDo(int d, const char* operador)
    {
        mensagens().responder(RespOK);
        return Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), dia(d).toString(QStringLiteral("dd/MM/yyyy")),
            QString::fromLatin1(operador));
    }
    QString saldoAnterior(const QDate& data)
    {
        return valor(QStringLiteral("SELECT VALOR FROM CAIXA WHERE NUMERO_CONTA = -17 AND DATA = ?"), { data });
    }
};

TEST_F(DiaCaixa, AberturaDatasPropostasESaldoCarregado)
{
    // The screen's date checks, before the shared opening.
    const struct {
        QDate data;
        const char* mensagem; // empty: accepted
    } datas[] = {
        { dia(7).addDays(-90), "" },
        { dia(7).addDays(-91),
            "Limite de abertura de caixa é de 90 dias.||Só é possível abrir caixa a partir de 08/12/2023." },
        { dia(8), "Não é possível abrir caixa com data futura." },
        { QDate(), "Informe uma data de abertura válida." },
    };
    for (const auto& c : datas) {
        const bool aceita = !*c.mensagem;
        if (!aceita)
            mensagens().responder(RespOK);
        const OperadorAbertura r = Valida_Abertura_Caixa(c.data, {});
        EXPECT_EQ(r.codigo.has_value(), aceita) << c.data.toString().toStdString();
        if (!aceita) {
            EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
        }
    }
    mensagens().responder(RespOK);
    EXPECT_FALSE(abrir(QDate(1999, 12, 31)));
    EXPECT_EQ(
        ultimaMensagem(), QStringLiteral("Data que voce informou é muito antiga, informe data posterior a 31/12/1999"));

    // Proposals: none open -> LOJA; LOJA open -> TESOURARIA; after a closed "02" of today, "03".
    EXPECT_EQ(Propoe_Novo_Caixa()->departamento, QStringLiteral("LOJA"));
    EXPECT_TRUE(abrir(dia(7), "02"));
    EXPECT_EQ(Propoe_Novo_Caixa()->departamento, QStringLiteral("TESOURARIA"));
    DiaDeCaixa loja = teste::CaixaBase::diaLoja(7);
    loja.turno = QStringLiteral("02");
    ASSERT_EQ(Grava_Fechamento_Caixa(loja), ResultadoFechamento::Fechado);
    const auto proposta = Propoe_Novo_Caixa();
    EXPECT_EQ(proposta->departamento, QStringLiteral("LOJA"));
    EXPECT_EQ(proposta->turno, QStringLiteral("03"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(abrir(dia(7), "2")) << "the same day, closed, is refused";
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Já existe caixa 07/03/2024 para a filial logada. (chame o operador do caixa)."));
    EXPECT_TRUE(abrir(dia(7), "03"));
    EXPECT_TRUE(abrir(dia(7), "01", "TESOURARIA"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Propoe_Novo_Caixa());
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Não é possível abrir novo caixa, os seguintes caixas encontram-se abertos:||07/03/2024, "
                       "Departamento TESOURARIA, Turno 01|07/03/2024, Departamento LOJA, Turno 03"));
}

TEST_F(DiaCaixa, SaldoCarregadoVemDoDiaAnteriorAoAberto)
{
    EXPECT_TRUE(abrir(dia(4)));
    EXPECT_EQ(saldoAnterior(dia(4)), QStringLiteral("0")) << "the first day carries 0";
    movimento(1, 4, -10, "120.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(4)), ResultadoFechamento::Fechado);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM CAIXA WHERE NUMERO_CONTA = -16")), QStringLiteral("120"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM AB_CAIX WHERE DATA = ?"), { dia(4) }), QStringLiteral("F"));

    EXPECT_TRUE(abrir(dia(6)));
    EXPECT_EQ(saldoAnterior(dia(6)), QStringLiteral("120"));
    movimento(2, 6, -10, "30.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(6)), ResultadoFechamento::Fechado);
    // Back-dated behind the 6th, which already carried the 4th's balance: refused, naming the later day.
    EXPECT_FALSE(abrir(dia(5)));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Não é possível abrir o caixa do dia 05/03/2024 (turno 01), pois o caixa do dia 06/03/2024 "
                       "(turno 01) já foi aberto."));

    // A negative closing carries nothing.
    EXPECT_TRUE(abrir(dia(7)));
    movimento(3, 7, -11, "500.00", "SANGRIA");
    EXPECT_EQ(Grava_Fechamento_Caixa(diaLoja(7)), ResultadoFechamento::SaldoNegativo);
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM AB_CAIX WHERE DATA = ?"), { dia(7) }), QStringLiteral("A"))
        << "a refused closing leaves the day open";
    mensagens().responder(RespOK);
    EXPECT_EQ(Fecha_Caixa(diaLoja(7)), ResultadoFechamento::SaldoNegativo);
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Total de \"entradas\" não coincide com total de \"saidas\" deste caixa.|Falta de caixa ..: "
                       "-350,00"));
}

// Shift 01 supplied 100,00 and still open: shift 02 of the same date and department is refused, naming the open
// shift, with nothing written (it would carry 0,00, and the next day only its own closing). Another department is
// not held back. Once 01 is closed, 02 opens carrying its 100,00.
TEST_F(DiaCaixa, TurnoSeguinteSoComOAnteriorFechado)
{
    ASSERT_TRUE(abrir(dia(5)));
    movimento(1, 5, -10, "100.00", "SUPRIMENTO");
    EXPECT_FALSE(abrir(dia(5), "02"));
    EXPECT_EQ(
        ultimaMensagem(), QStringLiteral("Não é possível abrir caixa LOJA, turno 02, pois o turno 01 já está aberto."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE TURNO = '02'")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = -17")), QStringLiteral("1"));
    EXPECT_TRUE(abrir(dia(5), "01", "TESOURARIA"));
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(5)), ResultadoFechamento::Fechado);
    ASSERT_TRUE(abrir(dia(5), "02"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM CAIXA WHERE NUMERO_CONTA = -17 AND TURNO = '02'")),
        QStringLiteral("100"));
}

TEST_F(DiaCaixa, FechamentoUmaVezComOSaldoDoDiaSoEmQualquerExibicao)
{
    EXPECT_TRUE(abrir(dia(7)));
    movimento(1, 7, -10, "200.00", "SUPRIMENTO");
    movimento(2, 7, -11, "80.00", "SANGRIA");
    movimento(3, 7, -15, "999.00", "TRANSFERENCIA", "S");
    movimento(4, 6, -15, "50.00", "OUTRO DIA");
    const Decimal esperado = Decimal::fromString(u"120");
    EXPECT_EQ(Saldo_Dia_Caixa(diaLoja(7)), esperado);
    for (const ExibicaoCaixa e : { ExibicaoCaixa::Caixa, ExibicaoCaixa::ExtraCaixa, ExibicaoCaixa::Todos }) {
        ParametrosDemonstrativo p;
        p.inicio = dia(6);
        p.fim = dia(7);
        p.turno = QStringLiteral("01");
        p.departamento = QStringLiteral("LOJA");
        p.exibicao = e;
        (void)EmitirRelatorioCaixaToDataSet(p); // what the screen shows does not change the day's balance
        EXPECT_EQ(Saldo_Dia_Caixa(diaLoja(7)), esperado);
    }
    mensagens().responder({ RespSim, RespOK });
    EXPECT_EQ(Fecha_Caixa(diaLoja(7)), ResultadoFechamento::Fechado);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Caixa fechado com sucesso."));
    mensagens().responder(RespOK);
    EXPECT_EQ(Fecha_Caixa(diaLoja(7)), ResultadoFechamento::JaFechado);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("O caixa já foi fechado. Impossível fechar novamente."));
    EXPECT_EQ(Grava_Fechamento_Caixa(diaLoja(7)), ResultadoFechamento::JaFechado);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(VALOR) FROM CAIXA WHERE NUMERO_CONTA = -16")),
        QStringLiteral("1 120.00"));
    EXPECT_EQ(Saldo_Dia_Caixa(diaLoja(7)), Decimal()) << "a closed day's entries and exits are equal";

    plataforma::fixarRelogio(QDateTime(dia(8), QTime(8, 0)));
    EXPECT_TRUE(abrir(dia(8)));
    EXPECT_EQ(saldoAnterior(dia(8)), QStringLiteral("120"));
}

// Another workstation keeps the day's row in an open save past the lock wait: the closing does not wait on without a
// word. The cashier is told the save waits for a row another workstation holds: stopped, nothing is written; waited
// on, the closing goes through once the other lets the row go.
TEST_F(DiaCaixa, FechamentoEsperandoOutraEstacaoPerguntaSeContinua)
{
    struct Caso {
        const char* nome;
        RespostaMsg resposta;
        ResultadoFechamento resultado;
        const char* fechamentos; // -16 rows written
        const char* situacao;
    };
    const Caso casos[] = {
        { "para", RespNao, ResultadoFechamento::Cancelado, "0", "A" },
        { "continua esperando", RespSim, ResultadoFechamento::Fechado, "1", "F" },
    };
    EXPECT_TRUE(abrir(dia(7)));
    movimento(1, 7, -10, "200.00", "SUPRIMENTO");
    escreverConfigIB({ QStringLiteral("Database=") + caminhoBanco(), QStringLiteral("User_Name=SYSDBA"),
        QStringLiteral("LockTimeout=1") });
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens().limpar();
        {
            // Held until the user answered the waiting question: the one who goes on waiting then gets the row.
            teste::OutraConexaoSegura outra(caminhoBanco(),
                QStringLiteral("UPDATE AB_CAIX SET SITUACAO = SITUACAO WHERE DATA = '2024-03-07'"),
                std::chrono::seconds(60));
            mensagens().aoExibir([&outra](const MensagensRoteirizadas::Registro& r) {
                if (r.texto.startsWith(QStringLiteral("A gravação está esperando")))
                    outra.soltar();
            });
            mensagens().responder({ RespSim, c.resposta });
            if (c.resposta == RespSim)
                mensagens().responder(RespOK);
            EXPECT_EQ(Fecha_Caixa(diaLoja(7)), c.resultado);
            mensagens().aoExibir(nullptr);
        }
        // The holder as the server knows it: a local connection has no address, but its save's start.
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A gravação está esperando há "))
            && mensagens().exibiu(
                QStringLiteral("por um registro que outra estação mantém em uso (gravação iniciada em ")))
            << ultimaMensagem().toStdString();
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = -16")),
            QString::fromUtf8(c.fechamentos));
        EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM AB_CAIX WHERE DATA = ?"), { dia(7) }),
            QString::fromUtf8(c.situacao));
    }
}

TEST_F(DiaCaixa, CaixaUnicoEInicioDoDia)
{
    ASSERT_TRUE(ConfigGrava_Filial(
        QStringLiteral("Geral-CaixaUnico"), QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("1")));
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (3, 'FILIAL 3')" });
    sessao().iCodigoFilial = 3;
    configurar("Geral-Registrar_Auditoria", "S");
    configurar("GERAL-FECHAMENTO_CAIXA", "N");
    configurar("Geral-Data_Caixa", "N");
    EXPECT_FALSE(Abre_Caixa_Inicio()) << "neither setting asks for it";
    configurar("GERAL-FECHAMENTO_CAIXA", "S");
    EXPECT_TRUE(Abre_Caixa_Inicio());
    EXPECT_FALSE(Abre_Caixa_Inicio()) << "today's register exists";
    EXPECT_EQ(
        valor(QStringLiteral("SELECT FILIAL || ' ' || DEPARTAMENTO || ' ' || TURNO || ' ' || SITUACAO FROM AB_CAIX")),
        QStringLiteral("1 LOJA 01 A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FILIAL || ' ' || VALOR FROM CAIXA WHERE NUMERO_CONTA = -17")),
        QStringLiteral("1 0.00"));
    const QList<DiaCaixaListado> lista = Lista_Dias_Caixa(dia(7).addDays(-30), dia(7));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().filial, 1);
}

TEST_F(DiaCaixa, ListaTrazDiasAbertosForaDoPeriodo)
{
    executarSql({ "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-01-07', '01', "
                  "'LOJA', 'A')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-01-06', '01', 'LOJA', 'F')",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO, OPERADOR) VALUES (1, '2024-03-06', '02', "
        "'LOJA', 'F', 1)",
        "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-06', '01', 'LOJA', "
        "'F')" });
    QStringList vistos;
    for (const DiaCaixaListado& d : Lista_Dias_Caixa(dia(7).addDays(-30), dia(7)))
        vistos << d.data.toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') + d.turno + QLatin1Char(' ') + d.situacao
                + QLatin1Char(' ') + d.operadorTexto;
    EXPECT_EQ(vistos, (QStringList { "06/03 02 F 001 - TÉCNICO", "06/03 01 F ", "07/01 01 A " }));
    // The database refuses a second row of the same day even when the check is skipped.
    QSqlQuery q(banco());
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, "
                                       "'2024-03-06', '01', 'LOJA', 'A')")));
}

TEST_F(DiaCaixa, ReaberturaSoPeloPrincipalEExclusaoComSenhaTecnica)
{
    EXPECT_TRUE(abrir(dia(6)));
    movimento(1, 6, -10, "40.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(6)), ResultadoFechamento::Fechado);

    // A user with the right but not principal is refused.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'CAIXA', 1, 'N')",
        "INSERT INTO ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) VALUES (900, 2, 'CX_REAB', 1)" });
    sessao().iCodigoUsuario = 2;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Reabre_Caixa(dia(6), QStringLiteral("01"), QStringLiteral("LOJA"), {}));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Usuário não autorizado para Re-abrir o caixa.|O caixa somente pode ser "
                       "re-aberto pelo usuário principal!"));
    sessao().iCodigoUsuario = 1;
    // With the working date kept by the open day, no reopening while another day is open (of the treasury here: a
    // later day of the shop would have carried this one's closing, which keeps it closed for good).
    EXPECT_TRUE(abrir(dia(7), "01", "TESOURARIA"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Reabre_Caixa(dia(6), QStringLiteral("01"), QStringLiteral("LOJA"), {}));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Não é possível reabrir este caixa, já existe um caixa aberto."));
    configurar("Geral-Data_Caixa", "N");
    mensagens().responder(RespSim);
    EXPECT_TRUE(Reabre_Caixa(dia(6), QStringLiteral("01"), QStringLiteral("LOJA"), {}));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Deseja realmente reabrir o caixa atual(06/03/2024)?"));
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(6)), ResultadoFechamento::Fechado);

    // A closed day is deleted only with the technician's password; then with its movements.
    bool concede = false;
    Define_Autorizacao_Tecnica([&concede](const QString& motivo) {
        EXPECT_EQ(motivo, QStringLiteral("Permitir EXCLUIR CAIXA que já foi fechado."));
        return concede;
    });
    mensagens().responder(RespSim);
    EXPECT_FALSE(Excluir_Dia_Caixa(dia(6), QStringLiteral("F"), QStringLiteral("01"), QStringLiteral("LOJA"), {}));
    concede = true;
    mensagens().responder(RespSim);
    EXPECT_TRUE(Excluir_Dia_Caixa(dia(6), QStringLiteral("F"), QStringLiteral("01"), QStringLiteral("LOJA"), {}));
    Define_Autorizacao_Tecnica({});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE DATA = ?"), { dia(6) }), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA = ?"), { dia(6) }), QStringLiteral("0"));
    // An open day without sales: the plain question.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Excluir_Dia_Caixa(dia(7), QStringLiteral("A"), QStringLiteral("01"), QStringLiteral("TESOURARIA"), {}));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Deseja realmente excluir este caixa?||Obs: Só é possível excluir caixa "
                       "se não houver vendas lançadas."));
}

// A day closed with 120,00, reopened (on its screen, or on the spot by a routine that books into it), given
// 10,00 more and closed again holds one closing of 130,00, and the next day carries 130,00.
TEST_F(DiaCaixa, ReabertoEFechadoDeNovoFechaComOSaldoInteiro)
{
    configurar("Geral-Data_Caixa", "N"); // the screen reopens only with no other day open
    const auto suprimento = [](int d, const char* valor) {
        return Grava_Lancamento_Caixa(diaLoja(d), lancamento(valor)).chave.has_value();
    };
    const struct {
        const char* como;
        int dia;
        std::function<bool(int)> reabrir;
        const char* primeiro;
        const char* segundo;
    } casos[] = {
        { "tela", 1,
            [this](int d) {
                mensagens().responder(RespSim);
                return Reabre_Caixa(dia(d), QStringLiteral("01"), QStringLiteral("LOJA"), {});
            },
            "120.00", "130.00" },
        { "na hora", 3,
            [this](int d) {
                configurar("Geral-Data_Caixa", "S");
                mensagens().responder({ RespOK, RespSim });
                const bool reaberto = Verifica_Caixa_Aberto(
                    dia(d).toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("LOJA"), true, {});
                configurar("Geral-Data_Caixa", "N");
                return reaberto;
            },
            "250.00", "260.00" },
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(abrir(dia(c.dia))) << c.como;
        ASSERT_TRUE(suprimento(c.dia, "120,00")) << c.como;
        Decimal fechado;
        ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(c.dia), &fechado), ResultadoFechamento::Fechado);
        EXPECT_EQ(fechado.toString(2), QString::fromUtf8(c.primeiro)) << c.como;
        ASSERT_TRUE(c.reabrir(c.dia)) << c.como << mensagens().inesperadas().join(u'|').toStdString();
        ASSERT_TRUE(suprimento(c.dia, "10,00")) << c.como;
        ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(c.dia), &fechado), ResultadoFechamento::Fechado);
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR) FROM CAIXA WHERE NUMERO_CONTA = -16 AND DATA = ?"),
                      { dia(c.dia) }),
            QString::fromUtf8(c.segundo))
            << c.como;
        ASSERT_TRUE(abrir(dia(c.dia + 1))) << c.como;
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR) FROM CAIXA WHERE NUMERO_CONTA = -17 AND DATA = ?"),
                      { dia(c.dia + 1) }),
            QString::fromUtf8(c.segundo))
            << c.como;
        ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(c.dia + 1)), ResultadoFechamento::Fechado);
    }
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Caixa para 03/03/2024, turno 01 já foi fechado.")));
}

// Registers by date, the day opened naming who opened it (his password typed): it closes with its 10,00, and a booking
// that finds it closed has a principal user open it again on the spot. Its closing row goes, so it reads its 10,00
// again, and a withdrawal of 10,00 closes it at 0,00. (The closing row stayed behind, read as an exit: the closing was
// refused with "Falta de caixa ..: -10,00" while the drawer held the 10,00 taken out.)
TEST_F(DiaCaixa, ReabertoNaHoraDiaDoOperadorTiraOFechamento)
{
    configurar("Geral-Data_Caixa", "S");
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), dia(7).toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("1")));
    ASSERT_TRUE(Grava_Lancamento_Caixa(diaLoja(7), lancamento("10,00")).chave);
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(7)), ResultadoFechamento::Fechado);
    mensagens().responder({ RespOK, RespSim });
    ASSERT_TRUE(Verifica_Caixa_Aberto(dia(7).toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("LOJA"), true, {}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = -16")), QStringLiteral("0"));
    EXPECT_EQ(Saldo_Dia_Caixa(diaLoja(7)), Decimal(10));

    ASSERT_TRUE(Grava_Lancamento_Caixa(diaLoja(7), lancamento("10,00", contas_caixa::Sangria)).chave);
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_EQ(Fecha_Caixa(diaLoja(7)), ResultadoFechamento::Fechado) << ultimaMensagem().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR) FROM CAIXA WHERE NUMERO_CONTA = -16")), QStringLiteral("0.00"));
}

// Registers per operator: operators 1 and 2 each open and close LOJA shift 01 of the 5th, with 100,00 and 5,00.
// The next day each operator's register carries his own closing, whichever closed last.
TEST_F(DiaCaixa, PorOperadorCadaUmCarregaOProprioFechamento)
{
    configurar("GERAL-CAIXAPOROPERADOR", "S");
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'MARIA', 1, 'N')" });
    for (const auto& [operador, suprimento] : { std::pair { "1", "100,00" }, std::pair { "2", "5,00" } }) {
        ASSERT_TRUE(abrirDo(5, operador)) << operador;
        ASSERT_TRUE(Grava_Lancamento_Caixa(doOperador(5, operador), lancamento(suprimento)).chave) << operador;
        ASSERT_EQ(Grava_Fechamento_Caixa(doOperador(5, operador)), ResultadoFechamento::Fechado) << operador;
    }
    ASSERT_TRUE(abrirDo(6, "1"));
    ASSERT_TRUE(abrirDo(6, "2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(OPERADOR || ':' || VALOR, ' ') FROM (SELECT * FROM CAIXA WHERE "
                                   "NUMERO_CONTA = -17 AND DATA = ? ORDER BY OPERADOR)"),
                  { dia(6) }),
        QStringLiteral("1:100.00 2:5.00"));
    // Two cashiers' registers open: "Novo" proposes the treasury to the first, whose shop floor is open, and still the
    // shop floor to a third, whose own register is his.
    const std::optional<PropostaCaixa> doPrimeiro = Propoe_Novo_Caixa();
    ASSERT_TRUE(doPrimeiro) << ultimaMensagem().toStdString();
    EXPECT_EQ(doPrimeiro->departamento, QStringLiteral("TESOURARIA"));
    sessao().iCodigoUsuario = 3;
    const std::optional<PropostaCaixa> doTerceiro = Propoe_Novo_Caixa();
    ASSERT_TRUE(doTerceiro) << ultimaMensagem().toStdString();
    EXPECT_EQ(doTerceiro->departamento, QStringLiteral("LOJA"));
    EXPECT_FALSE(Departamento_Ja_Aberto(QStringLiteral("LOJA")));
}

// 04/03 closed with 120,00 and 05/03 opened with it: the principal user may no longer reopen 04/03 (the later days
// would keep carrying 120,00 whatever 04/03 closed with again), neither on the register screen nor on the spot
// where a settlement dated the 4th meets it while the 6th is open: no question is offered, and the 4th stays
// closed as it was.
TEST_F(DiaCaixa, DiaJaCarregadoPorOutroNaoSeReabre)
{
    ASSERT_TRUE(abrir(dia(4)));
    movimento(1, 4, -10, "120.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(4)), ResultadoFechamento::Fechado);
    ASSERT_TRUE(abrir(dia(5)));
    ASSERT_EQ(saldoAnterior(dia(5)), QStringLiteral("120"));
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(5)), ResultadoFechamento::Fechado);
    const QString recusa = QStringLiteral("Não é possível reabrir o caixa do dia 04/03/2024 (turno 01), pois o caixa "
                                          "do dia 05/03/2024 (turno 01) já foi aberto com o saldo dele.");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Reabre_Caixa(dia(4), QStringLiteral("01"), QStringLiteral("LOJA"), {}));
    EXPECT_EQ(ultimaMensagem(), recusa);

    ASSERT_TRUE(abrir(dia(6)));
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Verifica_Caixa_Aberto(QStringLiteral("04/03/2024"), {}, true, {}));
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("Caixa para 04/03/2024, turno 01 já foi fechado."));
    EXPECT_EQ(mensagens().registros()[1].texto, recusa);
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || ' ' || (SELECT LIST(VALOR) FROM CAIXA WHERE DATA = A.DATA AND "
                                   "NUMERO_CONTA = -16) FROM AB_CAIX A WHERE A.DATA = ?"),
                  { dia(4) }),
        QStringLiteral("F 120.00"));
}

// 05/03 shift 01 closed with 100,00 and shift 02 opened with it and closed: a day a later one of its register carried
// is not deleted (the later day would keep a carry of movements that no day holds any more), whether the later day is a
// shift of its date or a later date, there before the deletion (refused before its questions) or opened by another
// workstation while its question is on the screen (refused inside the deletion's unit). Nothing is deleted; the last
// day goes, then the one before it.
TEST_F(DiaCaixa, DiaJaCarregadoPorOutroNaoSeExclui)
{
    Define_Autorizacao_Tecnica([](const QString&) { return true; });
    const auto turno = [](int d, const char* t) {
        return DiaDeCaixa { dia(d), QString::fromLatin1(t), QStringLiteral("LOJA"), {} };
    };
    const auto excluir = [](const DiaDeCaixa& d, const char* situacao) {
        return Excluir_Dia_Caixa(d.data, QString::fromLatin1(situacao), d.turno, d.departamento, d.operador);
    };
    const auto dias = [this] {
        return valor(QStringLiteral("SELECT LIST(EXTRACT(DAY FROM DATA) || '/' || TURNO || SITUACAO, ' ') FROM "
                                    "(SELECT * FROM AB_CAIX ORDER BY DATA, TURNO)"));
    };
    ASSERT_TRUE(abrir(dia(5)));
    movimento(1, 5, -10, "100.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(5)), ResultadoFechamento::Fechado);
    ASSERT_TRUE(abrir(dia(5), "02"));
    ASSERT_EQ(Grava_Fechamento_Caixa(turno(5, "02")), ResultadoFechamento::Fechado);

    // Asked whether shift 02 goes, once closed; meanwhile another workstation opens the 6th with its closing.
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(QStringLiteral("Este caixa já foi fechado"),
        [] { Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("06/03/2024"), {}); }));
    mensagens().responder({ RespOK, RespSim, RespOK }); // the other's success, the question, the refusal
    EXPECT_FALSE(excluir(turno(5, "02"), "F"));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Não é possível excluir o caixa do dia 05/03/2024 (turno 02), pois o caixa do dia 06/03/2024 "
                       "(turno 01) já foi aberto com o saldo dele.|Exclua antes os caixas seguintes."));
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
    EXPECT_EQ(dias(), QStringLiteral("5/01F 5/02F 6/01A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR) FROM CAIXA WHERE DATA = ? AND TURNO = '02'"), { dia(5) }),
        QStringLiteral("100.00,100.00"))
        << "shift 02 keeps its carry and its closing";
    EXPECT_EQ(saldoAnterior(dia(6)), QStringLiteral("100"));

    // Later days there before the deletion: refused at once, nothing asked.
    const struct {
        DiaDeCaixa dia;
        const char* seguinte;
    } carregados[] = { { turno(5, "01"), "05/03/2024 (turno 02)" }, { turno(5, "02"), "06/03/2024 (turno 01)" } };
    for (const auto& c : carregados) {
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(excluir(c.dia, "F")) << c.seguinte;
        ASSERT_EQ(mensagens().registros().size(), 1) << c.seguinte;
        EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("pois o caixa do dia %1 já foi aberto com o saldo dele")
                                                  .arg(QString::fromLatin1(c.seguinte))))
            << ultimaMensagem().toStdString();
    }
    EXPECT_EQ(dias(), QStringLiteral("5/01F 5/02F 6/01A"));

    // From the last one back, each goes.
    mensagens().responder(RespSim);
    EXPECT_TRUE(excluir(diaLoja(6), "A"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(excluir(turno(5, "02"), "F"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(excluir(turno(5, "01"), "F"));
    EXPECT_EQ(dias(), QString());
    Define_Autorizacao_Tecnica({});
}

// Registers per operator: operator 1 has the 5th closed and the 6th open, operator 2 the 5th closed. Operator 1's 5th
// was carried by his 6th and stays; operator 2's goes, whatever other cashiers opened after it.
TEST_F(DiaCaixa, PorOperadorSoODiaSeguinteDoMesmoOperadorImpedeAExclusao)
{
    configurar("GERAL-CAIXAPOROPERADOR", "S");
    Define_Autorizacao_Tecnica([](const QString&) { return true; });
    for (const char* operador : { "1", "2" }) {
        ASSERT_TRUE(abrirDo(5, operador)) << operador;
        ASSERT_EQ(Grava_Fechamento_Caixa(doOperador(5, operador)), ResultadoFechamento::Fechado) << operador;
    }
    ASSERT_TRUE(abrirDo(6, "1"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Excluir_Dia_Caixa(dia(5), QStringLiteral("F"), QStringLiteral("01"), QStringLiteral("LOJA"), "1"));
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Não é possível excluir o caixa do dia 05/03/2024")));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Excluir_Dia_Caixa(dia(5), QStringLiteral("F"), QStringLiteral("01"), QStringLiteral("LOJA"), "2"))
        << ultimaMensagem().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(EXTRACT(DAY FROM DATA) || ':' || OPERADOR, ' ') FROM (SELECT * FROM "
                                   "AB_CAIX ORDER BY DATA, OPERADOR)")),
        QStringLiteral("5:1 6:1"));
    Define_Autorizacao_Tecnica({});
}

// The 5th closed with 100,00 and the 6th with 140,00; another workstation deletes the 6th while the 7th opens: the
// opening waits for it and then carries the 5th's closing, the day before the one deleted, instead of refusing.
TEST_F(DiaCaixa, AberturaSegueODiaAntesDoExcluidoEnquantoAbria)
{
    ASSERT_TRUE(abrir(dia(5)));
    movimento(1, 5, -10, "100.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(5)), ResultadoFechamento::Fechado);
    ASSERT_TRUE(abrir(dia(6)));
    movimento(2, 6, -10, "40.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(6)), ResultadoFechamento::Fechado);
    {
        const teste::OutraConexaoSegura outra(caminhoBanco(),
            QStringLiteral("DELETE FROM AB_CAIX WHERE DATA = '2024-03-06'"), std::chrono::milliseconds(1500));
        EXPECT_TRUE(abrir(dia(7))) << ultimaMensagem().toStdString();
        EXPECT_EQ(outra.erro(), QString());
    }
    EXPECT_EQ(saldoAnterior(dia(7)), QStringLiteral("100"));
}

// The 6th closed with 40,00; the start-up opening of the 7th meets its reopening in flight on another workstation: it
// waits for it and opens nothing, instead of carrying the 40,00 the reopened day no longer closes with.
TEST_F(DiaCaixa, InicioDoDiaEsperaAReaberturaDoDiaQueCarrega)
{
    configurar("GERAL-FECHAMENTO_CAIXA", "S");
    ASSERT_TRUE(abrir(dia(6)));
    movimento(1, 6, -10, "40.00", "SUPRIMENTO");
    ASSERT_EQ(Grava_Fechamento_Caixa(diaLoja(6)), ResultadoFechamento::Fechado);
    {
        const teste::OutraConexaoSegura reabertura(caminhoBanco(),
            QStringLiteral("UPDATE AB_CAIX SET SITUACAO = 'A' WHERE DATA = '2024-03-06'"),
            std::chrono::milliseconds(1500));
        mensagens().responder(RespOK);
        EXPECT_FALSE(Abre_Caixa_Inicio());
        EXPECT_EQ(reabertura.erro(), QString());
    }
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("foi reaberto em outra estação")))
        << ultimaMensagem().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE DATA = ?"), { dia(7) }), QStringLiteral("0"));
}

TEST_F(DiaCaixa, OperadorPelaSenha)
{
    configurar("GERAL-CAIXAPOROPERADOR", "S");
    definirSenhas({ { 1, "1" } });
    const struct {
        const char* senha;
        const char* mensagem;
    } recusas[] = {
        { "", "A senha do operador deve ser informada." },
        { "9", "Senha do Operador Inválida." },
    };
    for (const auto& r : recusas) {
        mensagens().responder(RespOK);
        const OperadorAbertura o = Valida_Abertura_Caixa(dia(7), QString::fromUtf8(r.senha));
        EXPECT_FALSE(o.codigo);
        EXPECT_EQ(o.campo, QStringLiteral("SENHA"));
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(r.mensagem));
    }
    const OperadorAbertura o = Valida_Abertura_Caixa(dia(7), QStringLiteral("1"));
    ASSERT_TRUE(o.codigo);
    EXPECT_EQ(*o.codigo, QStringLiteral("1"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral("07/03/2024"), *o.codigo));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Abertura_Caixa(dia(7), QStringLiteral("1")).codigo);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Já existe caixa aberto para o operador 1 TÉCNICO"));
}

// Opening and closing a day read each setting once per action, and the keys the action's previous run read in one
// statement: a day's opening and closing cost a few tens of statements, not one per key at each routine.
TEST_F(DiaCaixa, AberturaEFechamentoLeemCadaConfiguracaoUmaVez)
{
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    const auto abreEFecha = [&](int d) {
        plataforma::fixarRelogio(QDateTime(dia(d), QTime(8, 0)));
        EXPECT_TRUE(abrir(dia(d)));
        mensagens().responder({ RespSim, RespOK });
        EXPECT_EQ(Fecha_Caixa(diaLoja(d)), ResultadoFechamento::Fechado);
    };
    abreEFecha(7);
    const quint64 antes = conexao.comandosPedidos();
    abreEFecha(8);
    const quint64 custo = conexao.comandosPedidos() - antes;
    EXPECT_LE(custo, 60u) << "75 with one statement per key read";
    EXPECT_EQ(saldoAnterior(dia(8)), QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
