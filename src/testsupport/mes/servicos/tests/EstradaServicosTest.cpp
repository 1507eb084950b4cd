#include "testsupport/mes/servicos/EstradaServicos.h"

#include "finance/cash/DemonstrativoCaixa.h"
#include "nfse/tela/OperacoesTelaNFSe.h"
#include "nfse/tela/tests/TelaNFSePrefeituraTeste.h"
#include "reports/management/BalanceteGerencial.h"
#include "reports/management/FluxoCaixa.h"
#include "reports/turnover/GiroDeVendas.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "services/CicloOS.h"
#include "services/GravacaoOS.h"
#include "shared/core/Sessao.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"

#include <QSet>

// A day of the workshop on the NFS-e screen's fixture: each service order saved, closed in cash and billed by an
// NFS-e the municipality double authorised, to the cent.
namespace pellurix::mes {
namespace {

using ::pellurix::teste::valorSql;

class EstradaServicosTest : public nfse::EnvioTelaNFSeTest {
protected:
    void SetUp() override
    {
        EnvioTelaNFSeTest::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO, ALIQ_ISSQN) "
                      "VALUES (10, 'FORMATACAO DE COMPUTADOR', 1, 120, '01', 5)",
            "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO, ALIQ_ISSQN) VALUES (11, "
            "'LIMPEZA INTERNA', 1, 45.55, '01', 5)" });
    }

    // "Cancelar NFS-e" on the screen, for a duplicate.
    void cancelarNFSe(int chave)
    {
        nfse::TelaNFSeModelo tela;
        ASSERT_TRUE(abrirNFSe(tela));
        tela.Carrega_NFSe(chave);
        janela.mostrarMotivosCancelamento = [] {};
        nfse::OperacoesTelaNFSe operacoes(tela, janela);
        mensagens().responder(RespOK);
        ASSERT_TRUE(operacoes.Cancela_NFSe(nfse::kMotivoDuplicidade));
    }

    // The NFS-e stored for the order and not cancelled.
    static int nfseVivas(const QString& numeroOS)
    {
        return valorSql(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'NFS' and ORIGEM_DOC = ? and "
                                       "CANCELADO <> 'S'"),
            { numeroOS })
            .toInt();
    }

    // A service order (or its quote) saved and left open.
    int ordemAberta(const QString& tipo)
    {
        const ClienteDaCasa cliente = tomadoresCadastrados().value(0);
        DocumentoOS os;
        os.tipo = tipo;
        os.data = plataforma::hoje();
        os.hora = QTime(9, 0);
        os.filial = sessao().iCodigoFilial;
        os.vendedor = valorSql(QStringLiteral("select min(CODIGO) from FUNCIONA where VENDEDOR = 'S'")).toInt();
        os.cliente.codigo = cliente.codigo;
        os.cliente.nome = cliente.nome;
        os.cliente.cpfCnpj = cliente.cpfCnpj;
        os.itens << ItemOS { 1, QStringLiteral("S"), QStringLiteral("10"), QStringLiteral("FORMATACAO DE COMPUTADOR"),
            Decimal(1), Decimal(120), 0 };
        os.planos << PlanoOS { 1, {}, os.data, Decimal(120), false };
        mensagens().responder(RespOK);
        return GravarOS(os) ? os.chave : 0;
    }
};

TEST_F(EstradaServicosTest, OrdensDoDiaFechadasComNFSeAutorizadaAoCentavo)
{
    std::mt19937 sorteio(20261210);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 3);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(r.ordens.size(), 3);
    EXPECT_EQ(prefeitura->erros(), QStringList());
    EXPECT_EQ(emissoes(), 3) << "one send per order, none repeated";

    Decimal total, iss;
    QSet<int> rps;
    for (const OrdemComNFSe& o : r.ordens) {
        SCOPED_TRACE(o.numeroOS.toStdString());
        EXPECT_EQ(valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { o.chaveOS }),
            QStringLiteral("F"));
        EXPECT_EQ(o.situacao, QStringLiteral("A"));
        EXPECT_GT(o.numeroNFSe, 0);
        EXPECT_FALSE(prefeitura->nfseDoRps(QString::number(o.rps)).isEmpty());
        EXPECT_FALSE(rps.contains(o.rps));
        rps.insert(o.rps);
        EXPECT_EQ(Decimal::fromString(nfse("SERV_VALOR_T1C9", o.chaveNFSe)), o.total);
        EXPECT_TRUE(nfse("SERV_DESCRICAO_T1C10", o.chaveNFSe).startsWith(QStringLiteral("O.S. ") + o.numeroOS));
        // ISS at the branch's 5 %, to the cent.
        EXPECT_EQ(o.valorISS, (o.total * Decimal(5)).dividido(Decimal(100), 2, Arredondamento::MeioParaCima));
        total += o.total;
        iss += o.valorISS;
    }
    EXPECT_EQ(total, r.total);
    EXPECT_EQ(iss, r.iss);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Each action of the road (the order's save and close, the NFS-e screen's steps, the note's save and send) reads
// each setting once, and the keys its previous run read in one statement: the settings cost some tens of
// statements per order, not the hundreds of one read per key and per routine.
TEST_F(EstradaServicosTest, ConfiguracoesLidasUmaVezPorAcao)
{
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    std::mt19937 primeiro(20261210);
    ASSERT_EQ(
        Executa_Servicos_Do_Dia(plataforma::hoje(), primeiro, 1).falhas.join(QLatin1Char('\n')).toStdString(), "");
    const quint64 antes = conexao.comandosPedidos();
    std::mt19937 sorteio(20261211);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 3);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(r.ordens.size(), 3);
    const quint64 porOrdem = (conexao.comandosPedidos() - antes) / 3;
    EXPECT_LE(porOrdem, 200u) << "425 with one statement per key read";
}

// The services of the day's month (a note is dated by its authorisation) as each report that adds up services
// shows them.
QMap<QString, Decimal> servicosNosRelatorios(const QDate& dia)
{
    const QDate primeiro = dia.addDays(1 - dia.day());
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    QMap<QString, Decimal> vistos;
    const relatorios::FluxoCaixa fluxo
        = relatorios::Monta_Fluxo_Caixa(dia.addMonths(-5).toString(QStringLiteral("MM/yyyy")));
    vistos.insert(QStringLiteral("fluxo de caixa"), fluxo.vendas.at(1).realizado[5].value_or(Decimal()));
    const qint64 filial = sessao().iCodigoFilial;
    const relatorios::BalanceteGerencial balancete
        = relatorios::Monta_Balancete_Gerencial({ { primeiro, ultimo }, relatorios::FaixaFiliais { filial, filial } });
    vistos.insert(QStringLiteral("balancete gerencial"), balancete.vendasServicos);
    FiltroGiroDeVendas filtro = filtroGiroInicial(TipoGiro::Documento, int(filial), {});
    filtro.DataIni = primeiro.toString(QStringLiteral("dd/MM/yyyy"));
    filtro.DataFim = ultimo.toString(QStringLiteral("dd/MM/yyyy"));
    filtro.TipoDocNFSe = true;
    DadosGiroDeVendas giro(filtro, TipoGiro::Documento);
    vistos.insert(QStringLiteral("giro por documento, vendas e NFS-e"),
        giro.AtualizaGiroVenda() ? giro.tabela().soma(QStringLiteral("VR_TOTAL_LIQUIDO")) : Decimal(-1));
    ParametrosDemonstrativo caixa;
    caixa.inicio = primeiro;
    caixa.fim = ultimo;
    caixa.departamento = QStringLiteral("LOJA");
    Decimal vendasNoCaixa;
    for (const LinhaCaixa& l : EmitirRelatorioCaixaToDataSet(caixa).linhas) {
        if (l.tipoMovimento == QLatin1String("VENDA"))
            vendasNoCaixa += Decimal::fromString(
                QString(l.entrada).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
    }
    vistos.insert(QStringLiteral("demonstrativo de caixa, vendas"), vendasNoCaixa);
    return vistos;
}

void esperaServicosUmaVez(const QDate& dia, const Decimal& servicos)
{
    for (const auto& [relatorio, valor] : servicosNosRelatorios(dia).asKeyValueRange())
        EXPECT_EQ(valor.toString(2),
            (relatorio == QLatin1String("fluxo de caixa") ? relatorios::Arredonda_Fluxo(servicos) : servicos)
                .toString(2))
            << relatorio.toStdString();
}

// Each order's NFS-e is recovered from the order ("Recup. OS") and stays its note: every report that adds up
// services counts the day's services once. A cancelled NFS-e leaves the order closed and a sale, no longer tied to
// the note, and free to be billed again.
TEST_F(EstradaServicosTest, NFSeDaOSContaOServicoUmaVez)
{
    std::mt19937 sorteio(20261210);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 2);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(r.ordens.size(), 2);
    for (const OrdemComNFSe& o : r.ordens)
        EXPECT_EQ(valorSql(QStringLiteral("select ORIGEM_TIPO_DOC || ' ' || ORIGEM_DOC from VEN_BASIC where "
                                          "CHAVE_TABELA = ?"),
                      { o.chaveNFSe }),
            QStringLiteral("OS ") + o.numeroOS);
    esperaServicosUmaVez(plataforma::hoje(), r.total);

    const OrdemComNFSe& cancelada = r.ordens.first();
    ASSERT_NO_FATAL_FAILURE(cancelarNFSe(cancelada.chaveNFSe));
    EXPECT_EQ(valorSql(QStringLiteral("select STATUS || VENDA || CANCELADO from VEN_BASIC where CHAVE_TABELA = ?"),
                  { cancelada.chaveOS }),
        QStringLiteral("FSN"));
    EXPECT_EQ(valorSql(QStringLiteral("select coalesce(ORIGEM_TIPO_DOC, '-') from VEN_BASIC where CHAVE_TABELA = ?"),
                  { cancelada.chaveNFSe }),
        QStringLiteral("-"));
    esperaServicosUmaVez(plataforma::hoje(), r.total);
    nfse::TelaNFSeModelo outra;
    ASSERT_TRUE(abrirNFSe(outra));
    EXPECT_TRUE(outra.Carrega_OS(cancelada.chaveOS));
    EXPECT_EQ(outra.documento().valores.valorServicos, cancelada.total);
}

// The NFS-e screen bills only a closed service order without a live NFS-e, and two screens that recovered the
// same order before either saved give it one note: the second is refused when it saves.
TEST_F(EstradaServicosTest, UmaNFSeVivaPorOS)
{
    std::mt19937 sorteio(20261210);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 2);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    const int aberta = ordemAberta(kTipoOS);
    const int orcamento = ordemAberta(kTipoOrcamentoOS);
    ASSERT_GT(aberta, 0);
    ASSERT_GT(orcamento, 0);
    const struct {
        const char* caso;
        int chave;
        const char* mensagem;
    } recusas[] = {
        { "com NFS-e viva", r.ordens.first().chaveOS, "já tem a NFS-e" },
        { "aberta", aberta, "ainda está aberta" },
        { "orçamento", orcamento, "não é uma O.S." },
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.caso);
        mensagens().limpar();
        mensagens().responder(RespOK);
        nfse::TelaNFSeModelo tela;
        ASSERT_TRUE(abrirNFSe(tela));
        EXPECT_FALSE(tela.Carrega_OS(c.chave));
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem)));
        EXPECT_EQ(tela.chaveDocumentoOrigem(), 0);
    }

    const OrdemComNFSe& ordem = r.ordens.first();
    ASSERT_NO_FATAL_FAILURE(cancelarNFSe(ordem.chaveNFSe));
    nfse::TelaNFSeModelo primeira, segunda;
    ASSERT_TRUE(abrirNFSe(primeira) && primeira.Carrega_OS(ordem.chaveOS));
    ASSERT_TRUE(abrirNFSe(segunda) && segunda.Carrega_OS(ordem.chaveOS));
    const int enviosAntes = emissoes();
    EXPECT_TRUE(nfse::EnvioTelaNFSe(primeira, janela).Enviar(false));
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(nfse::EnvioTelaNFSe(segunda, janela).Enviar(false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já tem a NFS-e")));
    EXPECT_EQ(nfseVivas(ordem.numeroOS), 1);
    EXPECT_EQ(emissoes(), enviosAntes + 1) << "the second screen sends nothing";
}

// A service order and its live NFS-e go together: while the note is authorised the order is not reopened, cancelled
// (the routine of the documents consultation) or deleted (one an earlier version reopened under its note), each refused
// naming the note; the reports keep counting the services once. Once the note is cancelled the order reopens.
TEST_F(EstradaServicosTest, OSComNFSeVivaNaoReabreNemCancelaNemExclui)
{
    std::mt19937 sorteio(20261210);
    const ResultadoServicos r = Executa_Servicos_Do_Dia(plataforma::hoje(), sorteio, 2);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(r.ordens.size(), 2);
    const OrdemComNFSe& reaberta = r.ordens.at(0);
    const OrdemComNFSe& cancelada = r.ordens.at(1);
    const auto escolhe = [](int chave) { return [chave](const QString&) { return chave; }; };
    const auto situacao = [](int chave) {
        return valorSql(QStringLiteral("select STATUS || coalesce(CANCELADO, 'N') from VEN_BASIC where CHAVE_TABELA = "
                                       "?"),
            { chave });
    };
    const QString nota = valorSql(
        QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { reaberta.chaveNFSe });

    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Reabrir_OS(escolhe(reaberta.chaveOS)));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("A O.S. %1 tem a NFS-e %2 (autorizada)").arg(reaberta.numeroOS, nota)))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(situacao(reaberta.chaveOS), QStringLiteral("FN"));

    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Documento(cancelada.chaveOS, true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A O.S. %1 tem a NFS-e").arg(cancelada.numeroOS)));
    EXPECT_EQ(situacao(cancelada.chaveOS), QStringLiteral("FN"));

    // Reopened under its note by an earlier version: its deletion is refused by the order's door.
    executarSql({ QStringLiteral("update VEN_BASIC set STATUS = 'A' where CHAVE_TABELA = %1")
                      .arg(cancelada.chaveOS)
                      .toUtf8()
                      .constData() });
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Excluir_OS(escolhe(cancelada.chaveOS)));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A O.S. %1 tem a NFS-e").arg(cancelada.numeroOS)));
    EXPECT_EQ(situacao(cancelada.chaveOS), QStringLiteral("AN"));
    executarSql({ QStringLiteral("update VEN_BASIC set STATUS = 'F' where CHAVE_TABELA = %1")
                      .arg(cancelada.chaveOS)
                      .toUtf8()
                      .constData() });
    esperaServicosUmaVez(plataforma::hoje(), r.total);

    ASSERT_NO_FATAL_FAILURE(cancelarNFSe(reaberta.chaveNFSe));
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Reabrir_OS(escolhe(reaberta.chaveOS))) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(situacao(reaberta.chaveOS), QStringLiteral("AN"));
}

} // namespace
} // namespace pellurix::mes
