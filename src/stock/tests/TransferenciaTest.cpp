/*
 * Runs the stock transfer routines against a real database and reads back what they left: headers,
 * items, both branches' stock, audit rows, log files and summaries. A test usually builds a
 * Transferencia with nova, saves it through Grava_Transferencia, which writes the new key back
 * into the header, and then alters, cancels or queries it by that key. Expected numbers are
 * chained, so a save or cancellation placed earlier changes the stocks checked further down. Rows
 * the routines would not produce themselves are put in with executarSql.
 */
#include "stock/Transferencia.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/seguranca/Acesso.h"
#include "stock/ComprovanteTransferencia.h"
#include "stock/ConsultaTransferencias.h"
#include "stock/Inventario.h"
#include "stock/tests/ApoioEstoque.h"

#include <QDir>
#include <QFile>

namespace pellurix::estoque::teste {
namespace {

// Fixture for the transfer tests. It pins the workstation shown in the log, so that log lines can
// be compared as whole texts on whatever machine runs them.
class TransferenciaEstoque : public BaseEstoque {
protected:
    void SetUp() override
    {
        BaseEstoque::SetUp();
        definirEstacaoDoLog([] {
            return EstacaoDoLog { QStringLiteral("10.0.0.5"), QStringLiteral("CAIXA01"), QStringLiteral("joao") };
        });
    }
    void TearDown() override
    {
        // The station provider is set outside the fixture object, so it is cleared here; otherwise
        // the fixed CAIXA01 would still be in place for tests that run later in the same process.
        definirEstacaoDoLog({});
        BaseEstoque::TearDown();
    }
    // Builds a transfer that passes the checks as it stands, provided the list has an item, so
    // that a test changes just the field it is about. Quantities come as text and go through D, so
    // 2.5 never passes through a binary floating point number. The key is left unset: saving with
    // Inclusao fills it in.
    static Transferencia nova(
        std::initializer_list<std::pair<const char*, const char*>> itens, int origem = 1, int destino = 2)
    {
        Transferencia t;
        t.cab.origem = origem;
        t.cab.destino = destino;
        t.cab.data = QDate(2026, 3, 10);
        t.cab.solicitadoPor = 7;
        // Lower case on purpose for the save test, which expects NF12 and REPOSIÇÃO in the table;
        // the accented letters show that the upper-casing goes beyond ASCII.
        t.cab.numeroNF = QStringLiteral("nf12");
        t.cab.obs = QStringLiteral("reposição");
        for (const auto& [codigo, qtde] : itens) {
            ItemTransferencia item;
            item.codigo = QString::fromLatin1(codigo);
            item.qtde = D(qtde);
            t.itens.append(item);
        }
        return t;
    }
};

// Checks the refusals that come before anything is written. A check returns a value that is empty
// when the transfer is acceptable and otherwise carries the text and title to show, hence the
// ASSERT_TRUE before the value is read.
TEST_F(TransferenciaEstoque, VerificacoesAntesDeGravar)
{
    // Typed branch text turns into a number with leading zeros and surrounding blanks dropped.
    // Text that is no number and empty text both give 0, the same 0 that the cases below see
    // refused as a branch not informed.
    EXPECT_EQ(Filial_Digitada(QStringLiteral("01")), 1);
    EXPECT_EQ(Filial_Digitada(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(Filial_Digitada(QStringLiteral("x1")), 0);
    EXPECT_EQ(Filial_Digitada(QString()), 0);

    struct Caso {
        int origem, destino;
        const char* texto;
    };
    for (const Caso& c : { Caso { 0, 2, "Informe a filial de origem!" }, Caso { 1, 0, "Informe a filial de destino!" },
             Caso { 2, 2, "Filial origem não pode ser igual filial destino." } }) {
        // Only the two branches are filled in. The expected message still comes out, so this check
        // does not depend on the date, the requester or the items.
        CabecalhoTransferencia cab;
        cab.origem = c.origem;
        cab.destino = c.destino;
        const auto falha = Verifica_Filiais_Transferencia(cab);
        ASSERT_TRUE(falha) << c.texto;
        EXPECT_EQ(falha->texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(falha->titulo, QStringLiteral("ERRO FILIAL TRANSF. ESTOQUE"));
    }

    Transferencia vazia = nova({});
    vazia.itens.append(ItemTransferencia {}); // a row without code does not count
    ASSERT_TRUE(Verifica_Transferencia(vazia));
    EXPECT_EQ(Verifica_Transferencia(vazia)->texto,
        QStringLiteral("Impossível confirmar transferência.|Os ítens da transferência ainda não foram lançados."));
    // Branch 9 is not in the register, while origin 1 is, so the refusal must be about the
    // destination.
    Transferencia semFilial = nova({ { "P1", "1" } }, 1, 9);
    EXPECT_TRUE(Verifica_Transferencia(semFilial)->texto.startsWith(QStringLiteral("Filial de Destino não cadastrada.|")));
    // The branch register has no menu entry: the message names its shortcut.
    EXPECT_TRUE(Verifica_Transferencia(semFilial)->texto.contains(QStringLiteral("Ctrl+Alt+F")));
    Transferencia semSolicitante = nova({ { "P1", "1" } });
    semSolicitante.cab.solicitadoPor = 99;
    EXPECT_EQ(Verifica_Transferencia(semSolicitante)->texto, QStringLiteral("Informe quem fez a solicitação."));
    Transferencia semData = nova({ { "P1", "1" } });
    semData.cab.data = QDate();
    EXPECT_EQ(Verifica_Transferencia(semData)->texto, QStringLiteral("A data da transf. deve ser informada."));
    // The control case: the unchanged transfer from nova is accepted, so the refusals above come
    // from the one field each of them altered.
    EXPECT_FALSE(Verifica_Transferencia(nova({ { "P1", "1" } })));
}

// Save, alter and cancel as the stock sees them, with the numbering, the status and the audit trail.
TEST_F(TransferenciaEstoque, GravaAlteraECancelaMovendoOEstoqueUmaVez)
{
    // Starting stocks are 100 of P1 and 5 of P2 in branch 1, and 0 and 3 in branch 2. Sending 10
    // and 2 gives 90 and 3 at the origin, 10 and 5 at the destination.
    Transferencia t = nova({ { "P1", "10" }, { "P2", "2" } });
    const QStringList log = Grava_Transferencia(t, ModoGravacao::Inclusao);
    EXPECT_EQ(t.cab.chave, 1) << "the first transfer of an empty table";
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("90"));
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("10"));
    EXPECT_EQ(estoque("P2", 1), QStringLiteral("3"));
    EXPECT_EQ(estoque("P2", 2), QStringLiteral("5"));
    // EXECUTADO_POR is the logged-on user 1, not the requester 7 that nova puts in the header.
    EXPECT_EQ(valor(QStringLiteral("select STATUS || '|' || NUMERO_NF || '|' || OBS || '|' || EXECUTADO_POR from "
                                   "TRF_BASIC where CHAVE_TRANSF = 1")),
        QStringLiteral("A|NF12|REPOSIÇÃO|1"));
    // Items are numbered from 1 in list order, and each stores line totals rather than unit
    // prices: 10 of P1 at 2.50 and 4.00 give 25.00 and 40.00.
    EXPECT_EQ(valor(QStringLiteral("select list(ORDEM || ':' || CODIGO_PRODUTO || ':' || VR_TOT_PCO_CUSTO || ':' || "
                                   "VR_TOT_PCO_VENDA, ' ') from (select * from TRF_ITENS order by ORDEM)")),
        QStringLiteral("1:P1:25.00:40.00 2:P2:2.00:0.00"));
    // The log's item lines hold the stocks read in the unit.
    EXPECT_TRUE(log.contains(QStringLiteral("|P1   |   |    10 |   |   100 |   |    90 |   |     0 |   |    10 |")))
        << log.join(QLatin1Char('\n')).toStdString();
    // These are the values the fixture's station provider returns, padded to the width of their
    // columns.
    EXPECT_TRUE(
        log.contains(QStringLiteral("IP_OPERADOR      : 10.0.0.5           NOME_MAQUINA       : CAIXA01           ")));
    // value(0) gives an empty text when there is no audit row, so a missing row shows as a failed
    // comparison and not as an index out of range. AUTORIZADOR=0 is what a save without an
    // authorizing user records.
    EXPECT_EQ(auditoria(QStringLiteral("INCLUSAO DE TRANSF")).value(0),
        QStringLiteral("INCLUSAO DE TRANSF DE PRODUTO,  CHAVE=1 QTDE=10,00 PROD=P1 PARAFUSO (AUTORIZADOR=0)"));

    // Altered to 4 of P1 (P2 taken out of the list): the give-back and the new move, from ORDEM 1 again.
    Transferencia alterada = Carrega_Transferencia(1);
    ASSERT_EQ(alterada.itens.size(), 2);
    // The loaded item shows the origin's stock after the first save, 100 - 10 = 90, and not the
    // stock from before it.
    EXPECT_EQ(alterada.itens[0].qtdeTotal, D("90"));
    alterada.itens.removeLast();
    alterada.itens[0].qtde = D("4");
    alterada.cab.origem = 3; // ignored: the stored branches stay
    Grava_Transferencia(alterada, ModoGravacao::Alteracao);
    // The alteration first returns the old quantities and then moves the new ones. P1 goes 90 + 10
    // - 4 = 96 at the origin and 10 - 10 + 4 = 4 at the destination; P2, no longer in the list,
    // only gets its 2 back and returns to 5 and 3.
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("96"));
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("4"));
    EXPECT_EQ(estoque("P2", 1), QStringLiteral("5"));
    EXPECT_EQ(estoque("P2", 2), QStringLiteral("3"));
    // Neither query has a where clause: a single transfer exists here, and altering must rewrite
    // its header and items without adding another header.
    EXPECT_EQ(valor(QStringLiteral("select ORIGEM || '-' || DESTINO || ' ' || DATA from TRF_BASIC")),
        QStringLiteral("1-2 2026-03-10"));
    EXPECT_EQ(valor(QStringLiteral("select list(ORDEM || ':' || CODIGO_PRODUTO || ':' || QTDE) from TRF_ITENS")),
        QStringLiteral("1:P1:4.0000"));

    // Cancelled while the destination holds 3 less than the transfer: it goes below zero.
    executarSql({ "update PRODUTOS set ESTOQUE_ATUAL_FILIAL2 = 3 where CODIGO = 'P1'" });
    // Moves the clock two days past the date in the header, so that the cancellation date checked
    // below can only be the day of the cancellation and not a copy of the transfer's date.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    Transferencia maior = nova({ { "P1", "10" } });
    Grava_Transferencia(maior, ModoGravacao::Inclusao);
    EXPECT_EQ(maior.cab.chave, 2);
    // Saving took the destination from 3 to 13, so the column is set to 3 again. Cancelling then
    // takes back the full 10, giving 3 - 10 = -7, while the origin goes 96 - 10 + 10 = 96.
    executarSql({ "update PRODUTOS set ESTOQUE_ATUAL_FILIAL2 = 3 where CODIGO = 'P1'" });
    Cancela_Transferencia_Tela(2);
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("-7"));
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("96"));
    EXPECT_EQ(valor(QStringLiteral("select STATUS || ' ' || CANCELADA_POR || ' ' || DATA_CANCELAMENTO || ' ' || OBS "
                                   "from TRF_BASIC where CHAVE_TRANSF = 2")),
        QStringLiteral("C 1 2026-03-12 REPOSIÇÃO"));
    // A cancelled transfer is neither cancelled nor altered again: a second cancellation (another workstation's, or a
    // stale screen's) is told who cancelled it first, instead of a success.
    try {
        Cancela_Transferencia_Tela(2);
        // Without this line a cancellation that throws nothing would leave the try block quietly
        // and the test would pass.
        ADD_FAILURE() << "the second cancellation was taken as a success";
    } catch (const Erro& e) {
        EXPECT_EQ(e.mensagem().toStdString(),
            std::string("A transferência 2 já foi cancelada por ") + Nome_Funcionario(1).trimmed().toStdString()
                + " em 12/03/2026.|Nada foi alterado.");
    }
    // Still -7: the refused second cancellation took no further 10 from the destination.
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("-7"));
    Transferencia cancelada = Carrega_Transferencia(2);
    EXPECT_TRUE(cancelada.cab.cancelada());
    EXPECT_THROW(Grava_Transferencia(cancelada, ModoGravacao::Alteracao), Erro);
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("96"));
}

// What each branch held on a day stays as it was when a transfer of that day is altered later: 6 of P1 sent on the
// 10th and altered to 4 on the 15th leave the 12th at 94 and 6, and the 15th at what the branches hold.
TEST_F(TransferenciaEstoque, InventarioDeUmDiaNaoMudaComAAlteracaoDepois)
{
    Transferencia t = nova({ { "P1", "6" } });
    Grava_Transferencia(t, ModoGravacao::Inclusao);
    // Returns the P1 balance of branch 1 and then of branch 2 on a day of March 2026, joined by a
    // bar, for instance 94|6. listarZero keeps products with nothing in stock in the list, which
    // the 100|0 of the 9th needs; a row left out would shorten the text and fail the comparison.
    const auto noDia = [](int dia) {
        QStringList saldos;
        for (int filial : { 1, 2 }) {
            FiltroInventario filtro;
            filtro.data = QDate(2026, 3, dia);
            filtro.filial = filial;
            filtro.listarZero = true;
            for (const LinhaInventario& l : Seleciona_Inventario(filtro))
                if (l.codigo == QLatin1String("P1"))
                    saldos << l.saldoNaData.normalizado().toString();
        }
        return saldos.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(noDia(12), "94|6");
    // The clock has to move before the alteration is saved, because the difference of 2 must count
    // from the 15th: 94 + 2 = 96 and 6 - 2 = 4.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    Transferencia alterada = Carrega_Transferencia(t.cab.chave);
    alterada.itens[0].qtde = D("4");
    Grava_Transferencia(alterada, ModoGravacao::Alteracao);
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("96"));
    EXPECT_EQ(noDia(12), "94|6");
    EXPECT_EQ(noDia(15), "96|4");
    // The day before the transfer shows the stocks as they were before it, untouched by the save
    // and the later alteration.
    EXPECT_EQ(noDia(9), "100|0");
}

// A save is all or nothing. The unknown product comes last, after two valid items, and the checks
// cover header, items, the stock of both branches and the audit trail, so that a part written
// before the failure would show.
TEST_F(TransferenciaEstoque, FalhaNoTerceiroItemNaoDeixaNada)
{
    Transferencia t = nova({ { "P1", "1" }, { "P2", "1" }, { "NAOEXISTE", "1" } });
    EXPECT_THROW(Grava_Transferencia(t, ModoGravacao::Inclusao), ErroBanco);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TRF_BASIC")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TRF_ITENS")), QStringLiteral("0"));
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("100"));
    EXPECT_EQ(estoque("P2", 2), QStringLiteral("3"));
    EXPECT_TRUE(auditoria(QStringLiteral("INCLUSAO DE TRANSF")).isEmpty());
}

// A transfer an order made is altered and cancelled only with its order.
TEST_F(TransferenciaEstoque, VinculadaAoPedidoRecusada)
{
    Transferencia t = nova({ { "P1", "2" } });
    Grava_Transferencia(t, ModoGravacao::Inclusao);
    // This row is what ties the transfer to an order: TRANSF_AUTO holds the transfer's key, 1. It
    // is inserted after the save, and the load that follows finds the order number through it.
    executarSql({ "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, TRANSF_AUTO) "
                  "values (501, 'PED', 'PED01-77', 1, 1)" });
    Transferencia carregada = Carrega_Transferencia(1);
    EXPECT_EQ(carregada.cab.pedido, QStringLiteral("PED01-77"));
    try {
        Cancela_Transferencia_Tela(1);
        ADD_FAILURE() << "cancelled a transfer tied to an order";
    } catch (const Erro& e) {
        EXPECT_EQ(e.mensagem(),
            QStringLiteral("Não é possível cancelar esta transferência,|pois está vinculada ao PEDIDO PED01-77.||Será "
                           "cancelada automaticamente ao cancelar o PEDIDO PED01-77"));
    }
    carregada.itens[0].qtde = D("1");
    EXPECT_THROW(Grava_Transferencia(carregada, ModoGravacao::Alteracao), Erro);
    // 100 - 2 = 98, the stock left by the first save: neither the refused cancellation nor the
    // refused alteration moved anything.
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("98"));
    EXPECT_EQ(valor(QStringLiteral("select STATUS from TRF_BASIC")), QStringLiteral("A"));
}

// Each save of a transfer's log goes to a file of its own, with the key padded to seven digits and
// a letter from A on. There are 26 letters, so the 27th write finds none free and replaces the
// content of Z.
TEST_F(TransferenciaEstoque, EspelhoComLetrasAteZ)
{
    sessao().sPastaSistema = pasta() + QLatin1Char('/');
    for (int vez = 1; vez <= 27; ++vez)
        ASSERT_EQ(Grava_Espelho_Log(42, { QStringLiteral("GRAVACAO %1").arg(vez) }), QString());
    // The program writes its folders with backslashes, so the expected path goes through the same
    // conversion to a local path before QDir can list it.
    const QDir pastaEspelho(
        plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("LogPellu\\EspelhoLog_Transf\\")));
    // Sorting by name puts the letters in order, so the first and last entries are the A and Z
    // files.
    const QStringList arquivos = pastaEspelho.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 26);
    EXPECT_EQ(arquivos.first(), QStringLiteral("TRF_0000042A.txt"));
    EXPECT_EQ(arquivos.last(), QStringLiteral("TRF_0000042Z.txt"));
    QFile z(pastaEspelho.filePath(QStringLiteral("TRF_0000042Z.txt")));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    // Only the 27th text is in the file, which shows that Z was overwritten and not appended to.
    // Lines end in CR LF.
    EXPECT_EQ(z.readAll(), QByteArray("GRAVACAO 27\r\n"));
}

// The look-up by period and status, and the summary of a cancelled transfer.
TEST_F(TransferenciaEstoque, ConsultaEResumo)
{
    Transferencia a = nova({ { "P1", "2.5" } });
    Grava_Transferencia(a, ModoGravacao::Inclusao);
    Transferencia b = nova({ { "P2", "1" } });
    Grava_Transferencia(b, ModoGravacao::Inclusao);
    // A null STATUS must count as active: this transfer is expected under Ativas and reads ATIVA,
    // just like one stored with A.
    executarSql({ "update TRF_BASIC set STATUS = null where CHAVE_TRANSF = 1" });
    Cancela_Transferencia_Tela(2);
    const QDate hoje(2026, 3, 10);
    EXPECT_EQ(Filtra_Transferencias(hoje.addDays(-7), hoje, FiltroStatusTransferencia::Todas).size(), 2);
    const auto ativas = Filtra_Transferencias(hoje.addDays(-7), hoje, FiltroStatusTransferencia::Ativas);
    ASSERT_EQ(ativas.size(), 1);
    EXPECT_EQ(ativas[0].chave, 1);
    EXPECT_EQ(Status_Texto_Transferencia(ativas[0]), QStringLiteral("ATIVA"));
    const auto canceladas = Filtra_Transferencias(hoje.addDays(-7), hoje, FiltroStatusTransferencia::Canceladas);
    ASSERT_EQ(canceladas.size(), 1);
    EXPECT_EQ(canceladas[0].apelidoDestino, QStringLiteral("LOJA DOIS"));
    // An invalid start date gives an empty list; it is not taken as a period without a beginning.
    EXPECT_TRUE(Filtra_Transferencias(QDate(), hoje, FiltroStatusTransferencia::Todas).isEmpty());

    const QStringList resumo = Monta_Resumo(canceladas[0]);
    for (const QString& linha : resumo)
        EXPECT_LE(linha.size(), 107) << linha.toStdString();
    EXPECT_EQ(resumo[0],
        QStringLiteral("[Transf. Nr: 000002 ...]             [NUMERO NF:NF12......]             "
                       "[FILIAL ORIGEM : 001-MATRIZ.......]"));
    EXPECT_EQ(resumo[1],
        QStringLiteral("[Data......: 10/03/2026]             [STATUS...: CANCELADA]             "
                       "[FILIAL DESTINO: 002-LOJA DOIS....]"));
    // One unit of P2 costs 1,00 and has no sale price. The 58 blanks fill the description column,
    // so the amounts stay aligned however short the product's name is.
    EXPECT_EQ(resumo[5],
        QStringLiteral("01      P2        1    PORCA") + QString(58, QLatin1Char(' '))
            + QStringLiteral("       1,00      0,00"));
    EXPECT_TRUE(resumo.contains(QString(81, QLatin1Char(' ')) + QStringLiteral("TOTAL PC. CUSTO:      1,00")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("[ CANCELADA POR:   001-TÉCNICO .......................[CANCELADA EM: "
                                               "10/03/2026 .........................]")));

    // The receipt: 2.5 units whose cost total is 6.25 cost 2,50 each; a quantity of 0 has no unit value.
    executarSql(
        { "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE, VR_TOT_PCO_CUSTO, VR_TOT_PCO_VENDA) "
          "values (1, 2, 'PB', 0, 0, 0)" });
    // Transfer 1 now has two lines, the saved 2.5 of P1 and the inserted one with quantity 0. Unit
    // values are the stored totals divided by the quantity, 6.25 / 2.5 = 2.5 for the cost, so the
    // zero line must come back without one instead of dividing by zero.
    const DadosComprovante d = Carrega_Dados_Impressao(1);
    ASSERT_EQ(d.linhas.size(), 2);
    EXPECT_EQ(d.linhas[0].pcCusto, D("2.5"));
    EXPECT_EQ(d.linhas[0].pcVenda, D("4"));
    EXPECT_FALSE(d.linhas[1].pcCusto);
    EXPECT_EQ(d.totalQtde, D("2.5"));
    EXPECT_EQ(d.nomeSolicitadoPor, QStringLiteral("SOLICITANTE"));
    // Transfer 1 was not cancelled, and the name is then a single blank, not an empty text.
    EXPECT_EQ(d.nomeCanceladoPor, QStringLiteral(" "));
}

} // namespace
} // namespace pellurix::estoque::teste
