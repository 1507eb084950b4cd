/*
 * Guards changes to a stored sale: it locks the header row, compares it with what the caller saw,
 * and refuses in words a change that is stale or not allowed. Trava_Venda_Guardada is the usual
 * way in; it returns the locked header, from which the caller works out the new state and then
 * writes through Grava_Mudanca_Venda in the same transaction. That write raises VERSAO, which is
 * how a copy held elsewhere is later found to be out of date. The receivables' settlements follow
 * the same path but return silently when the state does not fit. The remaining functions build the
 * Portuguese refusal texts.
 */
#include "shared/vendas/VendaGuardada.h"

#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Only "OS" takes the feminine ending; an "OSO" is named as "O orçamento de O.S." and so stays
// masculine.
bool feminino(const QString& tipo)
{
    return tipo.trimmed() == QLatin1String("OS");
}

QString genero(const QString& tipo, const char* raiz)
{
    // The root is read as UTF-8 because "excluíd" carries an accent.
    return QString::fromUtf8(raiz) + (feminino(tipo) ? QLatin1Char('a') : QLatin1Char('o'));
}

QString nomeDoEstado(const QString& tipo, EstadoVenda estado)
{
    switch (estado) {
    case EstadoVenda::Aberta:
        return genero(tipo, "abert");
    case EstadoVenda::Fechada:
        return genero(tipo, "fechad");
    case EstadoVenda::Quitada:
        return genero(tipo, "quitad");
    case EstadoVenda::Cancelada:
        return genero(tipo, "cancelad");
    case EstadoVenda::Excluida:
        break;
    }
    return genero(tipo, "excluíd");
}

// Gives the infinitive that completes "não é possível ..." in the refusal. Saving and changing
// data share one verb, and EmitirNota leaves the switch to reach the last return.
QString acaoDaMudanca(MudancaVenda mudanca)
{
    switch (mudanca) {
    case MudancaVenda::Gravar:
    case MudancaVenda::AlterarDados:
        return QStringLiteral("alterar");
    case MudancaVenda::Fechar:
        return QStringLiteral("fechar");
    case MudancaVenda::Reabrir:
        return QStringLiteral("reabrir");
    case MudancaVenda::Quitar:
        return QStringLiteral("quitar");
    case MudancaVenda::CancelarQuitacao:
        return QStringLiteral("cancelar a quitação");
    case MudancaVenda::Cancelar:
        return QStringLiteral("cancelar");
    case MudancaVenda::Excluir:
        return QStringLiteral("excluir");
    case MudancaVenda::Devolver:
        return QStringLiteral("realizar devolução");
    case MudancaVenda::EmitirNota:
        break;
    }
    return QStringLiteral("emitir nota fiscal");
}

// What another workstation did, from the state this one saw to the one stored now: "foi fechada", "teve a quitação
// cancelada".
QString oQueAconteceu(const QString& tipo, std::optional<EstadoVenda> vista, std::optional<EstadoVenda> agora)
{
    const auto foi = [&](const char* raiz) { return QStringLiteral("foi ") + genero(tipo, raiz); };
    // A row that is gone and a state of Excluida are told the same way. This comes first because
    // agora is dereferenced by every test below.
    if (!agora || *agora == EstadoVenda::Excluida)
        return foi("excluíd");
    if (*agora == EstadoVenda::Cancelada)
        return foi("cancelad");
    // With no state seen, or the same state on both sides, only the change count can have given
    // the difference away, so the text says no more than "foi alterado".
    if (!vista || *vista == *agora)
        return foi("alterad");
    switch (*agora) {
    case EstadoVenda::Aberta:
        // A sale seen as settled and now open went through two steps, and both are told: "teve a
        // quitação cancelada e foi reaberto".
        return *vista == EstadoVenda::Quitada ? QStringLiteral("teve a quitação cancelada e ") + foi("reabert")
                                              : foi("reabert");
    case EstadoVenda::Fechada:
        return *vista == EstadoVenda::Quitada ? QStringLiteral("teve a quitação cancelada") : foi("fechad");
    case EstadoVenda::Quitada:
        // From open to settled the closing in between is told as well: "foi fechado e quitado".
        return *vista == EstadoVenda::Aberta ? foi("fechad") + QStringLiteral(" e ") + genero(tipo, "quitad")
                                             : foi("quitad");
    case EstadoVenda::Cancelada:
    case EstadoVenda::Excluida:
        break;
    }
    return foi("alterad");
}

std::optional<VendaGuardada> travarVenda(TDescTransacao& t, qint64 chave)
{
    const TransacaoEmUso emUso(t);
    // A lock met on a header another workstation is changing waits for it; when that change commits, the lock is
    // taken again on what it left (the unit goes on reading committed rows).
    return Repete_Se_Conflito([&]() -> std::optional<VendaGuardada> {
        // WITH LOCK holds the row until the transaction ends, so the version and state read here
        // cannot be changed by another transaction before this one writes.
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT TIPO_DOC, NR_PED_ORC_OS, FILIAL, VERSAO, STATUS, CANCELADO, "
                                            "VINCULO_TIPO_DOC, VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = "
                                            "? WITH LOCK"),
                { chave });
        if (!q.next())
            return std::nullopt;
        VendaGuardada g;
        g.chave = chave;
        g.tipo = textoDoCampo(q, 0).trimmed();
        g.numero = textoDoCampo(q, 1).trimmed();
        g.filial = q.value(2).toInt();
        g.versao = q.value(3).toInt();
        // The kind is worked out before the state, because the same STATUS and CANCELADO are
        // interpreted according to the kind.
        g.especie = Especie_Venda(g.tipo);
        g.estado = Estado_Venda(g.especie, textoDoCampo(q, 4), textoDoCampo(q, 5));
        g.vinculoTipo = textoDoCampo(q, 6).trimmed();
        g.vinculo = textoDoCampo(q, 7).trimmed();
        return g;
    });
}

// A service order and its live NFS-e go together, as an order and its NF-e: reopened, saved again, deleted or
// cancelled, its service could change or vanish under a note the municipality holds. Its data alone may change.
void exigeOSSemNFSeViva(TDescTransacao& t, const VendaGuardada& g, MudancaVenda mudanca)
{
    if (g.especie != EspecieVenda::OrdemServico || g.tipo.trimmed() != QLatin1String("OS"))
        return;
    // Closing, settling, cancelling a settlement and the other changes not listed here pass
    // without the notes being looked up.
    if (mudanca != MudancaVenda::Reabrir && mudanca != MudancaVenda::Gravar && mudanca != MudancaVenda::Excluir
        && mudanca != MudancaVenda::Cancelar)
        return;
    // The notes are looked up through the same transaction that holds the header lock.
    if (const std::optional<NotaDaVenda> viva
        = Primeira_Viva(Notas_Da_Venda(g.chave, g.numero, g.vinculoTipo, g.vinculo, FamiliaNota::Servicos, &t)))
        throw VendaRecusada(Texto_OS_Com_NFSe_Viva(g.numero, *viva));
}

} // namespace

QString Nome_Documento_Venda(const QString& tipo, const QString& numero)
{
    const QString t = tipo.trimmed();
    // A type not listed here, an empty one included, is named as "O pedido".
    const QString nome = t == QLatin1String("OS") ? QStringLiteral("A O.S.")
        : t == QLatin1String("OSO")               ? QStringLiteral("O orçamento de O.S.")
        : t == QLatin1String("ORC")               ? QStringLiteral("O orçamento")
        : t == QLatin1String("ECF")               ? QStringLiteral("O cupom fiscal")
                                                  : QStringLiteral("O pedido");
    return numero.trimmed().isEmpty() ? nome : nome + QLatin1Char(' ') + numero.trimmed();
}

QString Texto_Venda_Mudou(const QString& tipo, const QString& numero, std::optional<EstadoVenda> vista,
    std::optional<EstadoVenda> agora, bool naTela)
{
    // The three texts go into one arg call, so a percent sign followed by a digit inside a
    // document number is not taken for a placeholder.
    return QStringLiteral("%1 %2 em outra estação depois de %3 nesta tela. Nada foi gravado.")
        .arg(Nome_Documento_Venda(tipo, numero), oQueAconteceu(tipo, vista, agora),
            genero(tipo, naTela ? "abert" : "escolhid"));
}

QString Texto_Mudanca_Nao_Permitida(const VendaGuardada& g, MudancaVenda mudanca)
{
    const QString nome = Nome_Documento_Venda(g.tipo, g.numero);
    // The two special wordings are tested before the general one, which would otherwise cover them
    // too. Saving a closed or settled service order gets a text that says how to reopen it; a
    // settled one needs its settlement cancelled first.
    if (g.estado == EstadoVenda::Cancelada && mudanca == MudancaVenda::Devolver)
        return QStringLiteral("Pedido cancelado, não é possível realizar devolução.");
    if (g.especie == EspecieVenda::OrdemServico && mudanca == MudancaVenda::Gravar
        && (g.estado == EstadoVenda::Fechada || g.estado == EstadoVenda::Quitada))
        return QStringLiteral("%1 está %2: seus itens, valores e planos de pagamento só mudam com a O.S. aberta.|%3 "
                              "para alterá-los. Nada foi gravado.")
            .arg(nome, nomeDoEstado(g.tipo, g.estado),
                g.estado == EstadoVenda::Quitada ? QStringLiteral("Cancele a quitação e reabra a O.S.")
                                                 : QStringLiteral("Reabra a O.S."));
    return QStringLiteral("%1 está %2: não é possível %3. Nada foi gravado.")
        .arg(nome, nomeDoEstado(g.tipo, g.estado), acaoDaMudanca(mudanca));
}

VendaGuardada Trava_Venda_Guardada(TDescTransacao& t, qint64 chave, MudancaVenda mudanca, const VendaVista& vista)
{
    const std::optional<VendaGuardada> g = travarVenda(t, chave);
    if (!g) {
        // The row is gone, so its name can only come from the caller's view. With nothing filled
        // in there, key 15 reads "O pedido de chave 15 foi excluído em outra estação depois de
        // aberto nesta tela."
        const QString tipo = vista.tipo.isEmpty() ? QStringLiteral("PED") : vista.tipo;
        const QString numero = vista.numero.isEmpty() ? QStringLiteral("de chave %1").arg(chave) : vista.numero;
        throw VendaRecusada(Texto_Venda_Mudou(tipo, numero, vista.estado, std::nullopt, vista.naTela));
    }
    // A count or state the caller left unset is not compared, so a default view checks only that
    // the row exists and allows the change. This test comes before the state rule so that the user
    // hears what another workstation did, not just that the present state forbids the change.
    if ((vista.versao && *vista.versao != g->versao) || (vista.estado && *vista.estado != g->estado))
        throw VendaRecusada(Texto_Venda_Mudou(g->tipo, g->numero, vista.estado, g->estado, vista.naTela));
    Exige_Mudanca_Venda(*g, mudanca);
    exigeOSSemNFSeViva(t, *g, mudanca);
    return *g;
}

void Exige_Mudanca_Venda(const VendaGuardada& g, MudancaVenda mudanca)
{
    // An empty result from Estado_Apos means that the change may not start from this state.
    if (!Estado_Apos(g.especie, g.estado, mudanca))
        throw VendaRecusada(Texto_Mudanca_Nao_Permitida(g, mudanca));
}

std::optional<VendaGuardada> Le_Venda_Travada(TDescTransacao& transacao, qint64 chave)
{
    return travarVenda(transacao, chave);
}

void Quita_Venda_Guardada(TDescTransacao& t, qint64 chave, const QDate& pagamento)
{
    const std::optional<VendaGuardada> venda = travarVenda(t, chave);
    // A missing sale or one that is not closed ends the call without an error, so a repeated
    // settlement neither moves the date nor raises the version.
    if (!venda || venda->estado != EstadoVenda::Fechada)
        return;
    // The status is placed in the SQL text and the date is bound. An invalid date becomes a typed
    // null, so DATA_QUITACAO is written as NULL while the sale is still marked settled.
    Grava_Mudanca_Venda(t, *venda,
        QStringLiteral("DATA_QUITACAO = ?, STATUS = '%1'")
            .arg(Status_Venda(Estado_Apos_Mudanca(*venda, MudancaVenda::Quitar))),
        { pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType(QMetaType::QDate)) });
}

void Desfaz_Quitacao_Venda_Guardada(TDescTransacao& t, qint64 chave)
{
    const std::optional<VendaGuardada> venda = travarVenda(t, chave);
    // Only a settled sale goes back; a second call finds it closed and leaves its date, status and
    // version untouched.
    if (!venda || venda->estado != EstadoVenda::Quitada)
        return;
    Grava_Mudanca_Venda(t, *venda,
        QStringLiteral("DATA_QUITACAO = NULL, STATUS = '%1'")
            .arg(Status_Venda(Estado_Apos_Mudanca(*venda, MudancaVenda::CancelarQuitacao))),
        {});
}

EstadoVenda Estado_Apos_Mudanca(const VendaGuardada& g, MudancaVenda mudanca)
{
    // A change that is not allowed returns the present state instead of raising, so this cannot
    // stand in for Exige_Mudanca_Venda.
    return Estado_Apos(g.especie, g.estado, mudanca).value_or(g.estado);
}

// Relies on the caller holding the header lock: the WHERE tests only the key, not the version. The
// guardada passed in is not updated, so after a write its versao is one behind the row, and its
// estado may be out of date too. A second change in the same unit should be decided from a fresh
// read.
void Grava_Mudanca_Venda(
    TDescTransacao& t, const VendaGuardada& g, const QString& atribuicoes, const QVariantList& valores)
{
    QVariantList todos = valores;
    // The key goes last because its placeholder follows those of the assignments; valores must
    // hold one value for each "?" in atribuicoes, in the same order.
    todos << g.chave;
    // A header at version 7 becomes 8, and a screen still holding 7 is then refused by
    // Trava_Venda_Guardada.
    Executa_SQL_Comando(
        QStringLiteral("UPDATE VEN_BASIC SET %1, VERSAO = VERSAO + 1 WHERE CHAVE_TABELA = ?").arg(atribuicoes), t,
        todos);
}

} // namespace pellurix
