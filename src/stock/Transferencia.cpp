/*
 * Saves, loads and cancels stock transfers between two branches, and composes the text log of a
 * save. Grava_Transferencia repeats gravaUmaVez on a conflict; each run is one unit of work that
 * writes header and lines, audits them, moves the stock of both branches and builds the log. An
 * alteration first gives back what the stored transfer moved and then goes on like an inclusion.
 * The checks return the first failure found and write nothing; the save does not call them, so
 * they have to run before it. A link to an order blocks both alteration and cancellation.
 */
#include "stock/Transferencia.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Texto.h"
#include "stock/ProdutosEstoque.h"

#include <QFile>
#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

const QString kTituloFilial = QStringLiteral("ERRO FILIAL TRANSF. ESTOQUE");
// The branch register has no menu entry: the message says how to reach it.
const QString kComoCadastrarFilial = QStringLiteral(
    "|Para cadastrar uma filial, abra o Cadastro de Filiais com Ctrl+Alt+F na tela principal: a nova filial "
    "copia as configurações de uma filial já cadastrada.");
const QString kSeparador = QString(77, QLatin1Char('-'));

// The function-local static is built on the first call, so a source can be set at any point of
// start-up. It starts empty, and the reference returned lets definirEstacaoDoLog replace it.
std::function<EstacaoDoLog()>& fonteEstacao()
{
    static std::function<EstacaoDoLog()> fonte;
    return fonte;
}

EstacaoDoLog estacaoAtual()
{
    // Calling an empty std::function throws, so it is tested first; without a source, the data of
    // this machine is used.
    if (fonteEstacao())
        return fonteEstacao()();
    return { Retorna_IP_Local(), Nome_Computador(), Usuario_Windows() };
}

bool funcionarioCadastrado(int codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select 1 from FUNCIONA where CODIGO = ?"), { codigo });
    return q.next();
}

// The line stays -1 when the failure concerns no item; otherwise it is the index in t.itens,
// counted from 0.
FalhaTransferencia falha(const QString& texto, const QString& titulo, CampoTransferencia campo, int linha = -1)
{
    return { texto, titulo, campo, linha };
}

// A number of the log as the screen shows it (decimal comma), in 6 places, cut as the layout cuts it.
QString numeroDoLog(const Decimal& valor)
{
    return Completa_Esquerda(QStringLiteral(" "), FormatNumAuto(QStringLiteral("QTDE"), valor), 6);
}
// With 18 places the right-hand labels start in one column: label 19 + value 18 = 37. Label 22 and
// value 18 more make 77, the width of kSeparador.
QString valorDoLog(const QString& valor)
{
    return Completa_Direita(QStringLiteral(" "), valor, 18);
}

// Needs cab.chave already assigned, since the number is printed here. The time comes from the
// server, while operator, authoriser and logged branch come from the session.
QStringList cabecalhoDoLog(const CabecalhoTransferencia& cab, ModoGravacao modo)
{
    const Sessao& s = sessao();
    const EstacaoDoLog estacao = estacaoAtual();
    const QDateTime servidor = DataHora_Servidor();
    return {
        kSeparador,
        (modo == ModoGravacao::Inclusao ? QStringLiteral("INCLUSAO") : QStringLiteral("ALTERACAO"))
            + QStringLiteral(" DE TRANSF. DE ESTOQUE - LOG EM TEMPO REAL - ")
            + servidor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
        kSeparador,
        QStringLiteral("NR TRANSFERENCIA : ") + valorDoLog(QString::number(cab.chave))
            + QStringLiteral(" DATA LANCAMENTO....: ") + cab.data.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("FILIAL ORIGEM    : ") + valorDoLog(QString::number(cab.origem))
            + QStringLiteral(" FILIAL DESTINO ....: ") + valorDoLog(QString::number(cab.destino)),
        QStringLiteral("USUARIO_OPERADOR : ") + valorDoLog(QString::number(s.iCodigoUsuario))
            + QStringLiteral(" USUARIO_AUTORIZADOR: ") + valorDoLog(QString::number(s.iCodigoAutorizador)),
        QStringLiteral("IP_OPERADOR      : ") + valorDoLog(estacao.ip) + QStringLiteral(" NOME_MAQUINA       : ")
            + valorDoLog(estacao.maquina),
        QStringLiteral("NOME_USER_WINDOWS: ") + valorDoLog(estacao.usuarioWindows)
            + QStringLiteral(" FILIAL_LOGADA......: ") + valorDoLog(QString::number(s.iCodigoFilial)),
        kSeparador,
        QStringLiteral(" "),
        QStringLiteral("-----------------   ---------   ---------   ---------   ---------   ---------"),
        QStringLiteral("|       ITEM    |   | QTDE  |   |EST.ANT|   |EST.ATU|   |EST.ANT|   |EST.ATU|"),
        QStringLiteral("|               |   |TRANSF |   |ORIGEM |   |ORIGEM |   |DESTINO|   |DESTINO|"),
        QStringLiteral("-----------------   ---------   ---------   ---------   ---------   ---------"),
    };
}

// Reads the before and after stocks of the item, so they must be filled first. The code goes in
// unpadded and lines up with the heading at 12 characters: 1 + 12 + 4 = 17, then five groups of 12
// give 77.
QString linhaDoLog(const ItemTransferencia& item)
{
    return QStringLiteral("|") + item.codigo + QStringLiteral("   |") + QStringLiteral("   |") + numeroDoLog(item.qtde)
        + QStringLiteral(" |") + QStringLiteral("   |") + numeroDoLog(item.estoqAntOrigem) + QStringLiteral(" |")
        + QStringLiteral("   |") + numeroDoLog(item.estoqAtuOrigem) + QStringLiteral(" |") + QStringLiteral("   |")
        + numeroDoLog(item.estoqAntDestino) + QStringLiteral(" |") + QStringLiteral("   |")
        + numeroDoLog(item.estoqAtuDestino) + QStringLiteral(" |");
}

// What is needed of a stored line to give its goods back: the product, the quantity and the line
// number for the ledger.
struct ItemGuardado {
    QString codigo;
    Decimal qtde;
    int ordem = 0;
};

QList<ItemGuardado> itensGuardados(qint64 chave)
{
    QList<ItemGuardado> itens;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO_PRODUTO, QTDE, ORDEM from TRF_ITENS where CHAVE_TRANSF = ? order by ORDEM"),
        { chave });
    while (q.next())
        itens.append({ q.value(0).toString(), decimalDoCampo(q, 1), q.value(2).toInt() });
    return itens;
}

// The stored header, locked for this unit of work: a second workstation altering or cancelling the same
// transfer waits, then fails, instead of moving its stock twice.
CabecalhoTransferencia travaCabecalho(qint64 chave)
{
    // The lock is taken by the select itself, without changing the row, and Firebird holds it
    // until the transaction ends.
    QSqlQuery q = Executa_Select(QStringLiteral("select ORIGEM, DESTINO, DATA, STATUS, CHAVE_VENDA from TRF_BASIC "
                                                "where CHAVE_TRANSF = ? for update with lock"),
        { chave });
    if (!q.next())
        throw Erro(QStringLiteral("A transferência %1 não foi encontrada.").arg(chave));
    // Just the fields the alteration compares or keeps are filled; note, number and requester stay
    // at their defaults, because the new values come from the caller.
    CabecalhoTransferencia cab;
    cab.chave = chave;
    cab.origem = q.value(0).toInt();
    cab.destino = q.value(1).toInt();
    cab.data = q.value(2).toDate();
    cab.status = q.value(3).toString();
    cab.chaveVenda = q.value(4).toLongLong();
    return cab;
}

// One line's goods left the origin for the destination on the day this runs, while the transfer's rows place them on
// its date.
void anotaDiaDaLinha(TDescTransacao& t, const CabecalhoTransferencia& cab, const QString& codigo, const Decimal& qtde)
{
    // Read once, so both notes of a line bear the same day even if midnight passes between them.
    const QDate hoje = plataforma::hoje();
    // Moving 5 from branch 1 to branch 2 notes -5 at 1 and +5 at 2; a give-back passes -5 and both
    // signs turn.
    Anota_Dia_Do_Estoque(t, codigo, cab.origem, -qtde, cab.data, hoje);
    Anota_Dia_Do_Estoque(t, codigo, cab.destino, qtde, cab.data, hoje);
}

// One line's goods leave the origin for the destination (a negative quantity gives them back), recorded in the
// ledger as the transfer's line.
void moveLinha(TDescTransacao& t, const CabecalhoTransferencia& cab, const QString& codigo, const Decimal& qtde,
    const OrigemEstoque& origem)
{
    // The two moves are equal and opposite and carry the same document and line number, so the sum
    // over both branches does not change. Both belong to the caller's transaction: one without the
    // other would create or lose goods.
    Move_Estoque_Filial(codigo, cab.origem, -qtde, t, origem);
    Move_Estoque_Filial(codigo, cab.destino, qtde, t, origem);
    anotaDiaDaLinha(t, cab, codigo, qtde);
}

QString textoVinculo(const QString& acao, const QString& pedido)
{
    // Passing both texts to one arg call replaces them in a single pass, so a percent sign inside
    // the first text is not taken for a place marker.
    return QStringLiteral("Não é possível %1 esta transferência,|pois está vinculada ao PEDIDO %2.").arg(acao, pedido);
}

// Declared ahead because Grava_Transferencia calls it before its body appears; the two unnamed
// namespaces are the same one within this source.
QStringList gravaUmaVez(Transferencia& t, ModoGravacao modo);

} // namespace

// Zero means no usable branch: " 7 " gives 7, while an empty text, "12a", "-3", "0" or a number
// too large for int gives 0. The upper limit of 20 is left to Verifica_Transferencia.
int Filial_Digitada(const QString& texto)
{
    bool ok = false;
    const int filial = texto.trimmed().toInt(&ok);
    return ok && filial > 0 ? filial : 0;
}

// An unknown branch gives an empty text, the same as a branch whose nickname is empty.
QString Apelido_Filial(int filial)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select APELIDO from FILIAIS where CODIGO = ?"), { filial });
    return q.next() ? q.value(0).toString() : QString();
}

bool Filial_Cadastrada(int filial)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select 1 from FILIAIS where CODIGO = ?"), { filial });
    return q.next();
}

// Looks at the numbers alone, without the database. The missing ones are tested before equality,
// so 0 and 0 is reported as a missing origin and not as equal branches.
std::optional<FalhaTransferencia> Verifica_Filiais_Transferencia(const CabecalhoTransferencia& cab)
{
    if (cab.origem <= 0)
        return falha(QStringLiteral("Informe a filial de origem!"), kTituloFilial, CampoTransferencia::Origem);
    if (cab.destino <= 0)
        return falha(QStringLiteral("Informe a filial de destino!"), kTituloFilial, CampoTransferencia::Destino);
    if (cab.origem == cab.destino)
        return falha(QStringLiteral("Filial origem não pode ser igual filial destino."), kTituloFilial,
            CampoTransferencia::Destino);
    return std::nullopt;
}

// The order of the tests decides which message the user sees, as the first failure returns;
// nullopt means that none was found. Equal origin and destination are not tested here but in
// Verifica_Filiais_Transferencia.
std::optional<FalhaTransferencia> Verifica_Transferencia(const Transferencia& t)
{
    // One line with a code is enough; lines with a blank code do not count as items.
    const auto comCodigo = std::find_if(
        t.itens.cbegin(), t.itens.cend(), [](const ItemTransferencia& i) { return !i.codigo.trimmed().isEmpty(); });
    if (comCodigo == t.itens.cend())
        return falha(
            QStringLiteral("Impossível confirmar transferência.|Os ítens da transferência ainda não foram lançados."),
            QStringLiteral("ERRO ÍTENS TRANSF. ESTOQUE"), CampoTransferencia::Itens);
    if (!t.cab.data.isValid())
        return falha(QStringLiteral("A data da transf. deve ser informada."),
            QStringLiteral("ERRO DATA TRANSF. ESTOQUE"), CampoTransferencia::Data);
    if (!Filial_Cadastrada(t.cab.origem))
        return falha(QStringLiteral("Filial de Origem não cadastrada.") + kComoCadastrarFilial, kTituloFilial,
            CampoTransferencia::Origem);
    if (!Filial_Cadastrada(t.cab.destino))
        return falha(QStringLiteral("Filial de Destino não cadastrada.") + kComoCadastrarFilial, kTituloFilial,
            CampoTransferencia::Destino);
    // Only branches with a stock column can give or take goods.
    for (const int filial : { t.cab.origem, t.cab.destino })
        if (filial > 20)
            return falha(
                QStringLiteral("A filial %1 não tem coluna de estoque: o estoque tem as filiais 1 a 20.").arg(filial),
                kTituloFilial, filial == t.cab.origem ? CampoTransferencia::Origem : CampoTransferencia::Destino);
    if (!funcionarioCadastrado(t.cab.solicitadoPor))
        return falha(QStringLiteral("Informe quem fez a solicitação."), QStringLiteral("Informe Solicitado Por"),
            CampoTransferencia::Solicitante);
    // The logged user must be a registered employee too, because gravaUmaVez stores that code in
    // EXECUTADO_POR.
    if (!funcionarioCadastrado(sessao().iCodigoUsuario))
        return falha(QStringLiteral("\"Executado por\" não encontrado."), QStringLiteral("ERRO EXECUTADO POR"),
            CampoTransferencia::Nenhum);
    // A blank line is passed over whatever its quantity, but it still counts in the index, so i
    // points at the right row of the list. Zero passes; a negative quantity would turn the
    // direction of the move.
    for (int i = 0; i < t.itens.size(); ++i)
        if (!t.itens[i].codigo.trimmed().isEmpty() && t.itens[i].qtde.negativo())
            return falha(QStringLiteral("Qtde do produto deve ser preenchido !"),
                QStringLiteral("ERRO QUANT. PROD. TRANSF. ESTOQUE"), CampoTransferencia::Quantidade, i);
    return std::nullopt;
}

// Replaces the source for the logs that follow; an empty function brings back the local machine
// data.
void definirEstacaoDoLog(std::function<EstacaoDoLog()> fonte)
{
    fonteEstacao() = std::move(fonte);
}

// On success t comes back with the key, line numbers, totals and stocks of the attempt that
// committed, and the log lines are returned. An error leaves t as the caller passed it.
QStringList Grava_Transferencia(Transferencia& t, ModoGravacao modo)
{
    // Each attempt works on a copy: the list keeps its values until a save commits.
    return Repete_Se_Conflito([&] {
        // Copied inside the lambda, so a repeat starts from the caller's values and not from
        // codes, keys or totals changed by the failed attempt.
        Transferencia tentativa = t;
        const QStringList log = gravaUmaVez(tentativa, modo);
        t = tentativa;
        return log;
    });
}

namespace {

// Runs one attempt and changes t as it goes, which is why it is given a copy. Locks come first,
// then the header, the give-back of an alteration, the item rows with their audit, and last the
// stock moves. Throws when the stored transfer is missing, cancelled or linked to an order.
QStringList gravaUmaVez(Transferencia& t, ModoGravacao modo)
{
    CabecalhoTransferencia& cab = t.cab;
    const Sessao& s = sessao();
    QStringList log;
    {
        // The inner block ends the unit of work before the log is returned.
        UnidadeDeTrabalho unidade;
        const TransacaoEmUso emUso(unidade);
        // The logged user replaces whatever the caller had in this field, also when someone else's
        // transfer is altered.
        cab.executadoPor = s.iCodigoUsuario;
        // The codes are gathered before any stock is touched, so that a single call can lock them
        // all.
        QStringList produtos;
        for (const ItemTransferencia& item : t.itens)
            produtos << item.codigo;
        if (modo == ModoGravacao::Inclusao) {
            Trava_Estoques_Em_Ordem(unidade, produtos);
            // The key is needed from here on: the item rows, audit text, ledger document and log
            // all carry it.
            cab.chave = Proxima_Chave_Generator(QStringLiteral("GEN_TRF_BASIC_CHAVE_TRANSF"),
                QStringLiteral("TRF_BASIC"), QStringLiteral("CHAVE_TRANSF"));
            cab.status = QStringLiteral("A");
            InsereRegisto(QStringLiteral("TRF_BASIC"),
                { QStringLiteral("CHAVE_TRANSF"), QStringLiteral("NUMERO_NF"), QStringLiteral("DATA"),
                    QStringLiteral("ORIGEM"), QStringLiteral("DESTINO"), QStringLiteral("SOLICITADO_POR"),
                    QStringLiteral("EXECUTADO_POR"), QStringLiteral("OBS"), QStringLiteral("STATUS") },
                { cab.chave, cab.numeroNF.trimmed().toUpper(), cab.data, cab.origem, cab.destino, cab.solicitadoPor,
                    cab.executadoPor, cab.obs.trimmed().toUpper(), cab.status },
                unidade);
        } else {
            // The header is locked before its lines are read, so the lines given back below are
            // those of a transfer no other save is altering. The status tested is the stored one,
            // not the one on the screen.
            const CabecalhoTransferencia guardado = travaCabecalho(cab.chave);
            if (guardado.cancelada())
                throw Erro(QStringLiteral("A transferência %1 foi cancelada e não pode ser alterada.").arg(cab.chave));
            // The sale key also comes from the stored header. This test stands before every write,
            // so a linked transfer is refused with its stock untouched.
            const QString pedido = Pedido_Da_Transferencia(cab.chave, guardado.chaveVenda);
            if (!pedido.isEmpty())
                throw Erro(textoVinculo(QStringLiteral("alterar"), pedido));
            // Date and branches stay as stored.
            cab.origem = guardado.origem;
            cab.destino = guardado.destino;
            cab.data = guardado.data;
            // Read before the delete below, as these rows tell what to give back. They are in
            // memory by the time TRF_ITENS is emptied.
            const QList<ItemGuardado> guardados = itensGuardados(cab.chave);
            // Old and new products are locked together: if the stored lines have A and B and the
            // new ones B and C, A still gets its stock back and must be locked as well.
            for (const ItemGuardado& item : guardados)
                produtos << item.codigo;
            Trava_Estoques_Em_Ordem(unidade, produtos);
            // What the transfer's ledger rows say it moved comes back (a transfer saved before the ledger began:
            // its stored lines by the stock rule as it stands).
            const DocumentoEstoque documento { TipoDocEstoque::Transferencia, cab.chave };
            if (Documento_No_Razao(documento)) {
                RazaoEstoque razao(unidade);
                Desfaz_Movimentos_Documento(razao, documento, MotivoEstoque::Estorno);
                // This path does not pass through moveLinha, so the day notes of the give-back are
                // written here, with the quantity negated.
                for (const ItemGuardado& item : guardados)
                    anotaDiaDaLinha(unidade, cab, item.codigo, -item.qtde);
            } else {
                // A stored quantity of 5 goes in as -5: the origin gains 5 and the destination
                // loses 5. Each move keeps its old line number and is marked Estorno.
                for (const ItemGuardado& item : guardados)
                    moveLinha(unidade, cab, item.codigo, -item.qtde, { documento, item.ordem, MotivoEstoque::Estorno });
            }
            const Condicao daChave(QStringLiteral(" where CHAVE_TRANSF = ?"), { cab.chave });
            AlteraRegistro(QStringLiteral("TRF_BASIC"), QStringLiteral("NUMERO_NF"), cab.numeroNF.trimmed().toUpper(),
                daChave, unidade);
            AlteraRegistro(
                QStringLiteral("TRF_BASIC"), QStringLiteral("SOLICITADO_POR"), cab.solicitadoPor, daChave, unidade);
            AlteraRegistro(
                QStringLiteral("TRF_BASIC"), QStringLiteral("EXECUTADO_POR"), cab.executadoPor, daChave, unidade);
            AlteraRegistro(
                QStringLiteral("TRF_BASIC"), QStringLiteral("OBS"), cab.obs.trimmed().toUpper(), daChave, unidade);
            // The stored lines are replaced as a whole and not compared one by one; the loop below
            // inserts the new ones under the same key.
            ExcluiRegistro(QStringLiteral("TRF_ITENS"), daChave, unidade);
        }

        const QString acao = modo == ModoGravacao::Inclusao ? QStringLiteral("I") : QStringLiteral("A");
        const QString textoAuditoria = modo == ModoGravacao::Inclusao
            ? QStringLiteral("INCLUSAO DE TRANSF DE PRODUTO,  CHAVE=")
            : QStringLiteral("ALTERACAO DE TRANSF DE PRODUTO, CHAVE=");
        // Counts the lines written, not their place in the list: with A, a blank line and B, the
        // numbers are 1 and 2.
        int ordem = 0;
        for (ItemTransferencia& item : t.itens) {
            if (item.codigo.trimmed().isEmpty())
                continue;
            item.codigo = item.codigo.trimmed();
            // Price and cost are looked up at each save, so altering a transfer revalues all its
            // lines and ignores the totals that came in t.
            const Decimal preco = Preco_1_Produto(item.codigo);
            const Decimal custo = Custo_Produto(item.codigo);
            item.chave = cab.chave;
            item.ordem = ++ordem;
            // Each line is rounded to the cent by itself, half up: 2.5 x 1.33 = 3.325 is stored as
            // 3.33.
            item.vrTotVenda = (item.qtde * preco).arredondado(2, Arredondamento::MeioParaCima);
            item.vrTotCusto = (item.qtde * custo).arredondado(2, Arredondamento::MeioParaCima);
            InsereRegisto(QStringLiteral("TRF_ITENS"),
                { QStringLiteral("CHAVE_TRANSF"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PRODUTO"),
                    QStringLiteral("QTDE"), QStringLiteral("VR_TOT_PCO_VENDA"), QStringLiteral("VR_TOT_PCO_CUSTO") },
                { cab.chave, item.ordem, item.codigo, QVariant::fromValue(item.qtde),
                    QVariant::fromValue(item.vrTotVenda), QVariant::fromValue(item.vrTotCusto) },
                unidade);
            // The audit line takes part in the same unit of work as the row it describes, one for
            // each item written.
            Auditoria_Sistema(acao,
                textoAuditoria + QString::number(cab.chave) + QStringLiteral(" QTDE=")
                    + formatarComMascara(item.qtde, QStringLiteral("0.00")) + QStringLiteral(" PROD=") + item.codigo
                    + QLatin1Char(' ') + Nome_Produto(item.codigo).left(60),
                unidade);
        }

        // The stock moves: before-values read here, after any give-back, for the log; the writes add and
        // subtract in the statement.
        log = cabecalhoDoLog(cab, modo);
        for (ItemTransferencia& item : t.itens) {
            if (item.codigo.isEmpty())
                continue;
            // Read line by line, after the moves of the lines before it. With 10 in stock and the
            // same product on lines of 3 and 2, the log shows 10 to 7 and then 7 to 5.
            item.estoqAntOrigem = Estoque_Filial(item.codigo, cab.origem);
            // The after-values are calculated for the log and not read back; the stock itself is
            // changed by moveLinha.
            item.estoqAtuOrigem = item.estoqAntOrigem - item.qtde;
            item.estoqAntDestino = Estoque_Filial(item.codigo, cab.destino);
            item.estoqAtuDestino = item.qtde + item.estoqAntDestino;
            // The ledger document is the same type and key that the alteration path looks up,
            // which is how a later alteration finds these moves to undo.
            moveLinha(unidade, cab, item.codigo, item.qtde,
                { { TipoDocEstoque::Transferencia, cab.chave }, item.ordem, MotivoEstoque::Transferencia });
            log << linhaDoLog(item);
        }
        log << kSeparador;
        // Last step of the unit: an error in any line above skips it, so header, items, audit and
        // stock are confirmed together.
        unidade.commit();
    }
    return log;
}

} // namespace

// Finds a free name for another log of the same transfer: key 42 gives TRF_0000042, then the
// suffix of the first n from 1 to 26 whose file does not exist. If all 26 exist, the last name
// tried is returned.
QString Arquivo_Espelho_Log(qint64 chave)
{
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\EspelhoLog_Transf\\");
    const QString prefixo = QStringLiteral("TRF_") + Completa_Zeros_Esquerda(QString::number(chave), 7);
    QString arquivo;
    for (int n = 1; n <= 26; ++n) {
        arquivo = prefixo + Letra_Por_Numero(n) + QStringLiteral(".txt");
        // The test uses the path converted for this platform, while the function returns the
        // unconverted one; whoever opens the file has to convert it too.
        if (!QFile::exists(plataforma::caminhoLocal(pasta + arquivo)))
            break;
    }
    return pasta + arquivo;
}

// Reports failure by its text instead of throwing: empty means written, otherwise it is the
// message to show.
QString Grava_Espelho_Log(qint64 chave, const QStringList& linhas)
{
    const QString pasta = sessao().sPastaSistema + QStringLiteral("LogPellu\\EspelhoLog_Transf\\");
    if (!plataforma::criarPastas(pasta))
        return QStringLiteral("Erro ao tentar gravar o EspelhoLog ") + pasta
            + QStringLiteral(". Não foi possível criar a pasta.");
    const QString arquivo = Arquivo_Espelho_Log(chave);
    QFile saida(plataforma::caminhoLocal(arquivo));
    // The whole text is built in memory first, so one write can be checked against its full size.
    // The line ends are added by hand because the file is opened without text mode.
    QByteArray conteudo;
    for (const QString& linha : linhas)
        conteudo += paraWin1252(linha) + "\r\n";
    // All three steps count: QFile buffers its output, so a full disk may show up at the flush
    // although the write returned the full size.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(conteudo) != conteudo.size()
        || !saida.flush())
        return QStringLiteral("Erro ao tentar gravar o EspelhoLog ") + arquivo + QStringLiteral(". ")
            + saida.errorString();
    return {};
}

// Loads the transfer to refuse a missing or linked one with a clear message, then leaves the
// cancellation to the shared routine. It returns normally when the cancellation was done and
// throws otherwise.
void Cancela_Transferencia_Tela(qint64 chave)
{
    const Transferencia guardada = Carrega_Transferencia(chave);
    // Carrega_Transferencia does not throw for an unknown key; it returns an empty transfer,
    // recognised by key 0.
    if (guardada.cab.chave == 0)
        throw Erro(QStringLiteral("A transferência %1 não foi encontrada.").arg(chave));
    if (!guardada.cab.pedido.isEmpty())
        throw Erro(textoVinculo(QStringLiteral("cancelar"), guardada.cab.pedido)
            + QStringLiteral("||Será cancelada automaticamente ao cancelar o PEDIDO ") + guardada.cab.pedido);
    // The shared cancellation gives the stock back with its audit lines; the observation stays as it was.
    const bool cancelou = Repete_Se_Conflito([&] {
        // Created inside the lambda, so each repeat gets a transaction of its own.
        TDescTransacao transacao;
        return Cancela_Transferencia(chave, guardada.cab.obs, transacao, true);
    });
    if (!cancelou) {
        // Another workstation (or this one, on a stale screen) cancelled it first: nothing was given back twice.
        const CabecalhoTransferencia agora = Carrega_Transferencia(chave).cab;
        // Taken from the header just reloaded, since the copy loaded at the start may predate the
        // other cancellation. Without a name or a valid date, that part drops out of the message.
        const QString quem = Nome_Funcionario(agora.canceladaPor).trimmed();
        throw Erro(QStringLiteral("A transferência %1 já foi cancelada%2%3.|Nada foi alterado.")
                       .arg(chave)
                       .arg(quem.isEmpty() ? QString() : QStringLiteral(" por ") + quem)
                       .arg(agora.dataCancelamento.isValid()
                               ? QStringLiteral(" em ") + agora.dataCancelamento.toString(u"dd/MM/yyyy")
                               : QString()));
    }
}

// The left joins keep the transfer and its lines even when a branch or product is no longer
// registered; the nickname or name is then empty.
Transferencia Carrega_Transferencia(qint64 chave)
{
    Transferencia t;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select T.NUMERO_NF, T.DATA, T.ORIGEM, T.DESTINO, T.TIPO_TRANSF, T.SOLICITADO_POR, "
                       "T.EXECUTADO_POR, T.OBS, T.STATUS, T.DATA_CANCELAMENTO, T.CANCELADA_POR, T.CHAVE_VENDA, "
                       "O.APELIDO, D.APELIDO from TRF_BASIC T left join FILIAIS O on O.CODIGO = T.ORIGEM "
                       "left join FILIAIS D on D.CODIGO = T.DESTINO where T.CHAVE_TRANSF = ?"),
        { chave });
    // Returned untouched, with the key not filled in; callers test cab.chave to tell this case.
    if (!q.next())
        return t;
    CabecalhoTransferencia& c = t.cab;
    c.chave = chave;
    c.numeroNF = q.value(0).toString();
    c.data = q.value(1).toDate();
    c.origem = q.value(2).toInt();
    c.destino = q.value(3).toInt();
    c.tipoTransf = q.value(4).toString();
    c.solicitadoPor = q.value(5).toInt();
    c.executadoPor = q.value(6).toInt();
    c.obs = q.value(7).toString();
    c.status = q.value(8).toString();
    c.dataCancelamento = q.value(9).toDate();
    c.canceladaPor = q.value(10).toInt();
    c.chaveVenda = q.value(11).toLongLong();
    c.apelidoOrigem = q.value(12).toString();
    c.apelidoDestino = q.value(13).toString();
    // Worked out at load time and not a column of TRF_BASIC; an empty text means no order was
    // found.
    c.pedido = Pedido_Da_Transferencia(chave, c.chaveVenda);

    QSqlQuery itens = Executa_Select(
        QStringLiteral("select T.CODIGO_PRODUTO, P.NOME, T.QTDE, T.ORDEM, T.VR_TOT_PCO_CUSTO, T.VR_TOT_PCO_VENDA "
                       "from TRF_ITENS T left join PRODUTOS P on P.CODIGO = T.CODIGO_PRODUTO "
                       "where T.CHAVE_TRANSF = ? order by T.ORDEM"),
        { chave });
    while (itens.next()) {
        ItemTransferencia item;
        item.codigo = itens.value(0).toString();
        item.nome = itens.value(1).toString();
        item.qtde = decimalDoCampo(itens, 2);
        item.chave = chave;
        item.ordem = itens.value(3).toInt();
        item.vrTotCusto = decimalDoCampo(itens, 4);
        item.vrTotVenda = decimalDoCampo(itens, 5);
        t.itens.append(item);
    }
    // Shows the stock the origin has now, not at the time of the transfer. Branches outside 1 to
    // 20 have no stock column, so there qtdeTotal keeps its initial value.
    for (ItemTransferencia& item : t.itens)
        if (c.origem >= 1 && c.origem <= 20)
            item.qtdeTotal = Estoque_Filial(item.codigo, c.origem);
    return t;
}

// The link can be recorded on either side, so the sales that name this transfer in TRANSF_AUTO are
// asked first, then the sale named by the transfer itself. Both callers take an empty result as
// not linked.
QString Pedido_Da_Transferencia(qint64 chave, qint64 chaveVenda)
{
    // If several sales name the transfer, the one with the highest CHAVE_TABELA is used.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select first 1 NR_PED_ORC_OS from VEN_BASIC where TRANSF_AUTO = ? order by CHAVE_TABELA desc"),
        { chave });
    // A sale found without an order number does not end the search; the transfer's own sale key is
    // tried next.
    if (q.next() && !q.value(0).toString().trimmed().isEmpty())
        return q.value(0).toString().trimmed();
    // Zero, which is also what a null column becomes through toLongLong, means the transfer names
    // no sale.
    if (chaveVenda == 0)
        return {};
    QSqlQuery v
        = Executa_Select(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chaveVenda });
    return v.next() ? v.value(0).toString().trimmed() : QString();
}

} // namespace pellurix::estoque
