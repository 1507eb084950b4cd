/*
 * Purges the movement of a period from the whole database after restoring two full copies of it
 * into the same folder. Limpeza_Completa reads the dates, asks for confirmation, takes a mark and
 * makes the copies, then deletes in one snapshot transaction that first checks the mark. Periodo
 * turns the period into a row condition, which excluirMovimento applies to the exchanges, then the
 * sales, then the tables of kPassos. Products left without references go in a second transaction,
 * so a failure there does not bring the movement back.
 */
#include "shell/limpeza/LimpezaCompleta.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/backup/BackupBanco.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/limpeza/LimpezaArquivos.h"
#include "shell/limpeza/LimpezaSozinha.h"
#include "shell/limpeza/SaldoTransportado.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace pellurix {

namespace {

// A fixed name, unlike the dated one of Nome_Banco_Morto, so a second purge in the same folder
// finds the earlier copy and has to ask before replacing it.
const QString kOriginal = QStringLiteral("BD_ORIGINAL_MORTO.GDB");

// Text that is not a real calendar date gives nullopt: "31/12/2015" parses, while "31/02/2015" or
// an empty field does not, and the caller then shows the invalid date box.
std::optional<QDate> dataLimpezaCompleta(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// One row of the step table. The rows are filled by position, so a field inserted in the middle
// would shift the values after it; forma comes last because most steps leave it at its default.
struct Passo {
    const char* tabela;
    const char* colunaData;
    // Null together with situacao when the step has no state to test. The loop checks situacao
    // alone, so a row that fills one must fill both.
    const char* situacaoColuna;
    const char* situacao;
    // Some of these texts hold accents, so they are read as UTF-8; the other strings of the table
    // are plain ASCII and go through fromLatin1.
    const char* primeiraLinha;
    // Just the code: the loop appends " - Excluiu." to it once the step's deletion has returned.
    const char* codigoExcluiu;
    // How the table's rows go: with their dependants; the cash rows but those of a day still open; the bank's
    // movements leaving their sum.
    enum Forma { Simples, ForaDeDiaAberto, TransportaSaldo } forma = Simples;
};

// Steps 5 to 17: the tables purged by their date (and settled state).
constexpr Passo kPassos[] = {
    { "AUDITOR", "DATA", nullptr, nullptr, "MSG-27112016193455 - Excluindo Auditoria...", "MSG-27112016193456" },
    { "COM_BASIC", "DATA", nullptr, nullptr, "MSG-27112016193549 - Excluindo Compras...", "MSG-27112016193550" },
    // A register day still open, and its money, stay until it closes.
    { "AB_CAIX", "DATA", "SITUACAO", "F", "MSG-27112016193624 - Excluindo abertura de caixa...", "MSG-27112016193625" },
    { "AJUST_EST", "DATA_AJUSTE", nullptr, nullptr, "MSG-27112016193703 - Excluindo Ajustes de Estoque....",
        "MSG-27112016193704" },
    { "CAIXA", "DATA", nullptr, nullptr, "MSG-27112016193739 - Excluindo movimento de caixa...", "MSG-27112016193740",
        Passo::ForaDeDiaAberto },
    { "CHEQ_DEV", "DATA_DEVOLUCAO", "SITUACAO", "Q", "MSG-27112016193815 - Excluindo Cheques Devolvidos...",
        "MSG-27112016193816" },
    { "CHEQ_PRE", "DATA_ENTRADA", "SITUACAO", "B", "MSG-27112016193900 - Excluindo Cheques Pré-datados...",
        "MSG-27112016193901" },
    { "DUP_PAG", "DATA_EMISSAO", "SITUACAO", "Q", "MSG-27112016193941 - Excluindo duplicatas a pagar (pagas)...",
        "MSG-27112016193942" },
    { "DUP_REC", "DATA_EMISSAO", "SITUACAO", "Q", "MSG-27112016194028 - Excluindo duplicas a receber (recebidas)...",
        "MSG-27112016194029" },
    { "LOTE_CART", "DATA_VENDA", "SITUACAO_LOTE", "Q", "MSG-27112016194253 - Excluindo Lotes de Cartões...",
        "MSG-27112016194254" },
    { "MOV_BANC", "DATA_LCTO", nullptr, nullptr, "MSG-27112016194349 - Excluindo movimento bancário...",
        "MSG-27112016194350", Passo::TransportaSaldo },
    { "TRF_BASIC", "DATA", nullptr, nullptr, "MSG-27112016194447 - Excluindo Transferências de Estoque...",
        "MSG-27112016194448" },
    { "VALES_FUN", "DATA_EMISSAO", "SITUACAO", "Q", "MSG-27112016194522 - Excluindo Vales de Funcionários (pagos)...",
        "MSG-27112016194523" },
};

// Tables whose rows keep a product in the register (when the installation has them).
const char* const kUsamProduto[] = { "TRF_ITENS", "EVENTOS_PRODUTO", "CUSTOS_PROD_FINAL", "COM_ITENS",
    "AUDITOR_ESTOQ_NOMES_PROD", "AUDITOR_ESTOQ", "AJUST_EST", "VEN_ITENS", "VEN_SERV", "TROCA_ITENS" };

class Periodo {
public:
    Periodo(int modo, QDate ini, QDate fim)
        : m_modo(modo)
        , m_ini(ini)
        , m_fim(fim)
    {
    }
    // The date condition on a column, for a row alias.
    FiltroLinhas filtro(const QString& coluna, const QString& extra = {}, QVariantList valoresExtra = {},
        bool semDataTambem = false) const
    {
        FiltroLinhas f;
        const bool entre = m_modo == 5;
        // The alias is chosen later, by whoever builds the statement, so the condition is a
        // function of it. It captures copies because the filter outlives this call.
        f.sql = [coluna, extra, entre, semDataTambem](const QString& a) {
            QString s = entre ? QStringLiteral("(%1.%2 BETWEEN ? AND ?)").arg(a, coluna)
                              : QStringLiteral("(%1.%2 <= ?)").arg(a, coluna);
            // Comparing NULL with a date is not true in SQL, so rows without a date would
            // otherwise stay. The outer parentheses keep the OR apart from the AND conditions that
            // extra adds.
            if (semDataTambem)
                s = QStringLiteral("(%1 OR %2.%3 IS NULL)").arg(s, a, coluna);
            // With alias T, " AND @.SITUACAO = ?" becomes " AND T.SITUACAO = ?". The replacement
            // works on a copy because QString::replace changes its string in place and the
            // captured one is const.
            return s + QString(extra).replace(QStringLiteral("@."), a + QLatin1Char('.'));
        };
        // The values follow the order of the question marks: start (mode 5 only), end, then those
        // of extra. A settled-state step in mode 5 binds ini, fim, "Q"; another order would
        // compare a date with the state.
        if (entre)
            f.valores << m_ini;
        f.valores << m_fim;
        f.valores << valoresExtra;
        return f;
    }

private:
    int m_modo;
    QDate m_ini;
    QDate m_fim;
};

// A copy an earlier purge made may be the only place the years it deleted live: never replaced unasked, whichever
// engine holds it.
bool perguntarSeExiste(const BancoServico& banco, const QString& pasta, const QString& nome, const QString& codigo)
{
    // True means go on: either no database has that name, or the user was asked and did not answer
    // No.
    if (!Existe_Banco_Servico(banco, pasta + nome))
        return true;
    return ExibeMsg(QStringLiteral("ERRO. Já existe um arquivo de nome ") + nome + QStringLiteral(" na pasta ") + pasta
                   + QStringLiteral("|") + codigo
                   + QStringLiteral(" - Processo interrompido.|DESEJA PROSSEGUIR ASSIM MESMO ?"),
               QStringLiteral("ERRO BACKUP"), MsgPergunta)
        != RespNao;
}

// The two copies, each a database restored from one proven backup of the database in use.
bool fazerCopias(const QDate& fim, const std::function<void(const QString&)>& log)
{
    const BancoServico banco = Banco_Servico_Configurado();
    const QString caminho = banco.caminho;
    // The path may use either separator, so the later of the two wins. "/dados/BD.GDB" gives 6 and
    // the folder "/dados/", with its slash; a path with no separator gives -1 and an empty folder.
    const int barra = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    const QString pasta = caminho.left(barra + 1);
    const QString morto = Nome_Banco_Morto(fim);
    // Both questions come before any file is touched, so declining the second leaves the first
    // existing copy as it was.
    if (!perguntarSeExiste(banco, pasta, kOriginal, QStringLiteral("MSG-28112016211703"))
        || !perguntarSeExiste(banco, pasta, morto, QStringLiteral("MSG-28112016212047")))
        return false;
    const QString arquivoBackup = pasta + QStringLiteral("BD_LIMPEZA_COMPLETA.fbk");
    QString erro;
    // One backup feeds both restores, so the two copies hold the same moment of the database.
    const ResultadoBackup r = Backup_Provado(banco, arquivoBackup);
    if (!r.provado)
        erro = r.erro;
    // An error from the backup or from the first restore ends the loop, and erro keeps that first
    // failure for the box below. A copy already restored by then stays in the folder.
    for (const QString& nome : { kOriginal, morto }) {
        if (!erro.isEmpty())
            break;
        log(QStringLiteral("Criando Backup ") + nome);
        // Asked above: what the user let go is replaced.
        Apaga_Banco_Servico(banco, pasta + nome);
        // QFile works on this machine's file system, so it is used only when no server is
        // configured.
        if (banco.servidor.isEmpty())
            QFile::remove(pasta + nome);
        erro = Restaura_Provado(banco, arquivoBackup, pasta + nome, r.registros);
    }
    // Runs after success and after failure alike, since this backup is just the source of the two
    // copies.
    if (banco.servidor.isEmpty())
        QFile::remove(arquivoBackup);
    if (erro.isEmpty())
        return true;
    ExibeMsg(
        QStringLiteral("ERRO. Não foi possível fazer a cópia de backup do BANCO DE DADOS, MSG-28112016180142, pode "
                       "ser problema com o caminho do arquivo, permissão na pasta destino, falta de espaço no HD ou "
                       "problema na rede. Processo interrompido.||")
            + erro,
        QStringLiteral("ERRO BACKUP"), MsgErro);
    return false;
}

// Gathers one condition per possible use of a product, with "@." in place of the alias, and
// applies the same list to the product's own tables and then to PRODUTOS, so both agree on which
// products go.
void excluirProdutos(UnidadeDeTrabalho& unidade)
{
    // This code is kept even when nothing refers to it, and its prices, taxes and import data stay
    // with it.
    QStringList condicoes { QStringLiteral("@.CODIGO <> '000000001.98'") };
    for (const char* t : kUsamProduto) {
        const QString tabela = QString::fromLatin1(t);
        // Naming a column or table the installation lacks would make the whole DELETE fail, so the
        // use is tested only where it exists. NOT EXISTS also ignores rows whose product is NULL,
        // which NOT IN would not.
        if (Existe_Objeto_Banco(QStringLiteral("CODIGO_PRODUTO"), tabela, 0))
            condicoes
                << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 U WHERE U.CODIGO_PRODUTO = @.CODIGO)").arg(tabela);
    }
    // Any other register that names the product keeps it too; its own prices, taxes and import data go with it.
    const QStringList proprias
        = { QStringLiteral("PCO_PROD"), QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("PRODUTO_DI") };
    // Asks Firebird's catalogue for the tables and columns whose foreign keys point at a key of
    // PRODUTOS. This catches references outside kUsamProduto, which would otherwise block the
    // final DELETE.
    QSqlQuery refs = Executa_Select(
        QStringLiteral("SELECT DISTINCT RC.RDB$RELATION_NAME, SC.RDB$FIELD_NAME FROM RDB$REF_CONSTRAINTS R "
                       "JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
                       "JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                       "JOIN RDB$INDEX_SEGMENTS SC ON SC.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                       "WHERE PK.RDB$RELATION_NAME = 'PRODUTOS'"));
    while (refs.next()) {
        // The catalogue pads its names with blanks, which would break both the comparison with
        // proprias and the quoted names below.
        const QString tabela = refs.value(0).toString().trimmed();
        // Counting these as uses would keep any product that merely has a price, tax or import
        // row.
        if (proprias.contains(tabela))
            continue;
        condicoes << QStringLiteral("NOT EXISTS (SELECT 1 FROM \"%1\" U WHERE U.\"%2\" = @.CODIGO)")
                         .arg(tabela, refs.value(1).toString().trimmed());
    }
    const QString modelo = condicoes.join(QStringLiteral(" AND "));
    // These go before PRODUTOS because their condition looks the product up there; once it was
    // deleted, the EXISTS would find nothing and the rows would be left behind. "@.CODIGO" becomes
    // "P.CODIGO" here and "PR.CODIGO" in the last DELETE.
    for (const QString& propria : proprias)
        Executa_SQL_Comando(QStringLiteral("DELETE FROM %1 X WHERE EXISTS (SELECT 1 FROM PRODUTOS P WHERE P.CODIGO = "
                                           "X.CODIGO_PRODUTO AND %2)")
                                .arg(propria, QString(modelo).replace(QStringLiteral("@."), QStringLiteral("P."))),
            unidade);
    Executa_SQL_Comando(QStringLiteral("DELETE FROM PRODUTOS PR WHERE ")
            + QString(modelo).replace(QStringLiteral("@."), QStringLiteral("PR.")),
        unidade);
}

// Steps 0 to 17 in the deletion's unit.
void excluirMovimento(const Periodo& p, const OpcoesLimpezaCompleta& opcoes, const QDate& fim,
    const std::function<void(const QString&)>& log, TDescTransacao& unidade)
{
    // Steps 0 to 3: the exchanges of the period, with their orders and returned items.
    const FiltroLinhas trocas = p.filtro(QStringLiteral("DATA"));
    log(QStringLiteral("MSG-27112016191957 - Excluindo TROCA_ITENS..."));
    // Items first, then orders, then the exchange: each condition reaches the date through the
    // rows above it, so deleting those earlier would leave nothing to match.
    Executa_SQL_Comando(
        QStringLiteral("DELETE FROM TROCA_ITENS I WHERE EXISTS (SELECT 1 FROM TROCA_PEDIDO TP JOIN "
                       "TROCA T ON T.CHAVE_TROCA = TP.CHAVE_TROCA WHERE TP.CHAVE = I.CHAVE_TROCA_PEDIDO "
                       "AND ")
            + trocas.sql(QStringLiteral("T")) + QLatin1Char(')'),
        unidade, trocas.valores);
    log(QStringLiteral("MSG-27112016192542 - Excluiu."));
    log(QStringLiteral("MSG-27112016192720 - Excluindo TROCA_PEDIDO..."));
    Executa_SQL_Comando(QStringLiteral("DELETE FROM TROCA_PEDIDO TP WHERE EXISTS (SELECT 1 FROM TROCA T WHERE "
                                       "T.CHAVE_TROCA = TP.CHAVE_TROCA AND ")
            + trocas.sql(QStringLiteral("T")) + QLatin1Char(')'),
        unidade, trocas.valores);
    log(QStringLiteral("MSG-27112016192735 - Excluiu."));
    log(QStringLiteral("MSG-27112016192816 - Excluindo TROCA..."));
    Apaga_Com_Dependentes(QStringLiteral("TROCA"), trocas, unidade);
    log(QStringLiteral("MSG-27112016192817 - Excluiu."));
    // Step 4: the sales of the period that no remaining exchange names, with their detail rows.
    log(QStringLiteral("MSG-27112016192913 - Excluindo VENDAS/ORÇAMENTOS com emissão até ")
        + fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" (é demorado)..."));
    // Runs after the exchanges are gone, so a sale named just by an exchange of the period is free
    // to go, while one named by a later exchange stays. In mode 4 sales without an emission date
    // go too.
    Apaga_Com_Dependentes(QStringLiteral("VEN_BASIC"),
        p.filtro(QStringLiteral("DATA_EMISSAO"),
            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TROCA_PEDIDO TP WHERE TP.CHAVE_VENBASIC = @.CHAVE_TABELA)"),
            {}, opcoes.modo == 4),
        unidade);
    log(QStringLiteral("MSG-27112016192914 - Excluiu."));
    for (const Passo& passo : kPassos) {
        log(QString::fromUtf8(passo.primeiraLinha));
        QString extra;
        QVariantList valoresExtra;
        // For DUP_PAG this gives " AND @.SITUACAO = ?" with "Q", so rows in another state stay
        // whatever their date.
        if (passo.situacao) {
            extra = QStringLiteral(" AND @.%1 = ?").arg(QString::fromLatin1(passo.situacaoColuna));
            valoresExtra << QString::fromLatin1(passo.situacao);
        }
        // The condition comes as text alone, with no values to bind, so valoresExtra stays in step
        // with the question marks.
        if (passo.forma == Passo::ForaDeDiaAberto)
            extra += QStringLiteral(" AND ") + Condicao_Fora_De_Dia_Aberto();
        const FiltroLinhas f = p.filtro(QString::fromLatin1(passo.colunaData), extra, valoresExtra);
        // Bank movements need the end date as well, for the sum that stands in for the deleted
        // rows; the other tables take the generic deletion.
        if (passo.forma == Passo::TransportaSaldo)
            Apaga_Movimento_Bancario_Transportando(f, fim, unidade);
        else
            Apaga_Com_Dependentes(QString::fromLatin1(passo.tabela), f, unidade);
        log(QString::fromLatin1(passo.codigoExcluiu) + QStringLiteral(" - Excluiu."));
    }
}

} // namespace

// 31/12/2015 gives "BD_Ate_A2015M12D31_MORTO.GDB". The same end date gives the same name, so
// repeating a purge meets the earlier copy.
QString Nome_Banco_Morto(const QDate& fim)
{
    return QStringLiteral("BD_Ate_A") + fim.toString(QStringLiteral("yyyy")) + QLatin1Char('M')
        + fim.toString(QStringLiteral("MM")) + QLatin1Char('D') + fim.toString(QStringLiteral("dd"))
        + QStringLiteral("_MORTO.GDB");
}

// False can come before anything is deleted or, when the product stage fails, after the movement
// purge has already been committed.
bool Limpeza_Completa(const OpcoesLimpezaCompleta& opcoes, const std::function<void(const QString&)>& escrever)
{
    const auto log = [&escrever](const QString& texto) {
        escrever(plataforma::agora().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('-') + texto);
    };
    const auto fim = dataLimpezaCompleta(opcoes.dataFim);
    // Mode 4 reads no start date, so dataIni may be empty. The 1900 date shows in the question and
    // in the audit text, while the filter of that mode does not use it.
    const auto ini = opcoes.modo == 4 ? std::optional<QDate>(QDate(1900, 1, 1)) : dataLimpezaCompleta(opcoes.dataIni);
    if (!fim || !ini) {
        ExibeMsg(QStringLiteral("Data inválida."), QStringLiteral("DATA INVÁLIDA"), MsgErro);
        return false;
    }
    const QString notaProdutos = opcoes.limparProdutos
        ? QStringLiteral(
            "PRODUTOS : Você marcou a opção, entáo será excluído os PRODUTOS descontinuados, restantes que não "
            "fazem parte da movimentação deste novo BANCO DE DADOS, isto é útil para cadastros muito grande "
            "com itens descontinuados.||")
        : QString();
    const QString periodo = ini->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
        + fim->toString(QStringLiteral("dd/MM/yyyy"));
    if (ExibeMsg(QStringLiteral("LEIA ATÉ O FINAL.||Será excluído todo o movimento de TODAS AS FILIAIS com data de "
                                "lançamento (emissão) entre ")
                + periodo
                + QStringLiteral(
                    ":|- vendas, orçamentos, NF, NFC e ordens de serviço (VEN_BASIC);|- duplicatas a receber "
                    "quitadas (DUP_REC);|- duplicatas a pagar quitadas (DUP_PAG);|- cheques pré-datados "
                    "baixados (CHEQ_PRE);|- vales de funcionários quitados (VALES_FUN);|- cheques devolvidos "
                    "quitados (CHEQ_DEV);|- lotes de cartões quitados (LOTE_CART).||")
                + notaProdutos + QStringLiteral("VOCÊ CONFIRMA ?"),
            kTituloLimpezaCompleta, MsgPergunta)
        != RespSim)
        return false;
    const QString inicio = plataforma::agora().toString(QStringLiteral("hh:mm:ss"));
    // Alone from here to the deletion: what another workstation saved meanwhile would be in neither the database nor
    // the copies.
    const std::optional<qint64> marca = Marca_Limpeza_Sozinha();
    if (!marca || !fazerCopias(*fim, log))
        return false;

    const Periodo p(opcoes.modo, *ini, *fim);
    // Lives outside the try so that it survives the unit: the refusal is shown after the block
    // ends, and no open transaction waits on a message box.
    std::optional<QString> recusa;
    try {
        log(QStringLiteral("MSG-27112016191859 - Iniciou..."));
        // On a snapshot: it deletes only what it sees, which is what the copies hold once the check below passes.
        UnidadeDeTrabalho unidade(QStringLiteral("LIMPEZA COMPLETA"), UnidadeDeTrabalho::Instantanea {});
        // Must come before the first DELETE; a refusal skips the deletion and the commit.
        recusa = Recusa_Limpeza_Acompanhada(*marca, unidade);
        if (!recusa) {
            excluirMovimento(p, opcoes, *fim, log, unidade);
            // The audit line goes with the deletion: both or neither.
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EFETUOU LIMPEZA COMPLETA DO BANCO DE DADOS DO MOVIMENTO DE ") + periodo, unidade);
            unidade.commit();
            log(QStringLiteral("MSG-27112016194612 - Gravou as transações no banco de dados."));
            log(QStringLiteral("MSG-27112016194743 - Gravou auditoria"));
        }
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the uncommitted unit when this runs. For a failure not
        // caused by another workstation the first function answers nothing, and the plain error
        // text is used.
        const QString texto = Texto_Gravado_Durante_A_Limpeza(e, QStringLiteral("Nada foi excluído."))
                                  .value_or(textoDoErro(e) + QStringLiteral("|A Transação será cancelada"));
        log(QStringLiteral("MSG-27112016194658 - ") + texto);
        ExibeMsg(texto, QStringLiteral("LIMPEZA DE ARQUIVO(S)"), MsgErro);
        return false;
    }
    // Told once the unit is rolled back.
    if (recusa) {
        log(QStringLiteral("MSG-27112016194658 - ") + *recusa);
        ExibeMsg(*recusa, kTituloLimpezaCompleta, MsgErro);
        return false;
    }
    // Replaced further down when products are purged too, so the closing box shows the end of the
    // last deletion.
    QString termino = plataforma::agora().toString(QStringLiteral("hh:mm:ss"));
    if (opcoes.limparProdutos) {
        try {
            // A unit of its own, opened after the movement is committed: the NOT EXISTS tests must
            // no longer find the purged rows, and an error here undoes the product deletion alone.
            UnidadeDeTrabalho unidade(QStringLiteral("LIMPEZA COMPLETA PRODUTOS"));
            log(QStringLiteral("MSG-27112016193350 - Excluindo PRODUTOS (demora até 3 horas)..."));
            excluirProdutos(unidade);
            log(QStringLiteral("MSG-27112016193351 - Excluiu."));
            termino = plataforma::agora().toString(QStringLiteral("hh:mm:ss"));
            unidade.commit();
            log(QStringLiteral("MSG-27112016194857 - Gravou transação."));
        } catch (const std::exception& e) {
            const QString texto = QStringLiteral("Nao foi possível excluir PRODUTOS.|") + textoDoErro(e)
                + QStringLiteral("|A Transação será cancelada");
            ExibeMsg(texto, QStringLiteral("EXCLUSÃO DE PRODUTOS"), MsgErro);
            log(QStringLiteral("MSG-27112016195209 - ") + texto);
            return false;
        }
    }
    const QString final = QStringLiteral("PRONTO. Banco de dados foi limpo.| Iniciou as   : ") + inicio
        + QStringLiteral("| Finalizou as : ") + termino + QLatin1Char('.');
    ExibeMsg(final, QStringLiteral("LIMPEZA NO BANCO DE DADOS"), MsgInformacao);
    log(QStringLiteral("MSG-27112016195120 - ") + final);
    return true;
}

} // namespace pellurix
