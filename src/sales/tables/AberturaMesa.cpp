/*
 * Opens a table by writing an order row in VEN_BASIC and its consumer row in VEN_ORCA within one
 * unit of work. Abre_Mesa checks the waiter before any transaction starts, then hands abrir to
 * Em_Unidade_Disputada, which can run it again after a conflict. Inside the unit the CONFIG row is
 * locked first; the table number, the "already open" check and the inserts follow, so they all
 * rest on what was read under that lock.
 */
#include "sales/tables/AberturaMesa.h"

#include "platform/Relogio.h"
#include "sales/orders/gravacao/NumeracaoPedido.h"
#include "sales/tables/EscritaMesa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
// The lock of the branch's table count, read under it; refuses a branch without the setting.
int travaNumeroMesas(int filial, TDescTransacao& transacao)
{
    // Executa_Select takes no transaction argument; this scope object is what ties the locking
    // select to the caller's unit.
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q
        = Executa_Select(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ? with lock"),
            { kConfigNumeroMesas, filial });
    // A missing row and a failed select both leave the text empty. The error test that follows
    // tells them apart, so a lock conflict leaves as ErroBanco, which Em_Unidade_Disputada can
    // handle, and not as a missing setting.
    const QString texto = q.next() ? textoDoCampo(q, 0).trimmed() : QString();
    if (q.lastError().isValid())
        throw ErroBanco(q.lastError().text());
    bool ok = false;
    // Empty text does not convert, so a missing row and a blank setting end in the same message.
    const int n = texto.toInt(&ok);
    if (!ok)
        throw ErroMesa(QStringLiteral("Por favor configure o numero de mesas nas configurações do sistema, aba de "
                                      "pedidos."),
            kTituloMesas, MsgInformacao);
    return n;
}

// Open on this branch (and, with shifts on and one open, in this shift), as the map lists them.
bool jaAberta(const QString& mesa, int filial)
{
    const QList<MesaAberta> abertas = Lista_Mesas_Abertas(filial);
    // The comparison is on exact text, so the caller must pass the number as Numero_Mesa writes
    // it.
    return std::any_of(abertas.begin(), abertas.end(), [&](const MesaAberta& m) { return m.mesa == mesa; });
}

// The first progress stage of the register, or none when it is empty.
QVariant menorAndamento()
{
    const int codigo = Consulta_Valor_SQL(QStringLiteral("select coalesce(min(CODIGO), 0) from ANDAMENTO_OS")).toInt();
    // Without a code above zero the column receives null, not 0.
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

MesaAbertaAgora abrir(const QString& pedida, int garcon, int filial, TDescTransacao& transacao)
{
    // Locked for a typed number too, although n is then not used: the lock is what keeps two
    // stations from both finding the same table free.
    const int n = travaNumeroMesas(filial, transacao);
    const TransacaoEmUso emUso(transacao);
    int numero = 0;
    if (pedida.trimmed().toUpper() == kNovaMesa) {
        numero = n + 1;
        if (numero > kMaximoMesas)
            throw ErroMesa(QStringLiteral("Não é possível abrir mais de %1 mesas.").arg(kMaximoMesas),
                QStringLiteral("MESA INVÁLIDA"), MsgErro);
        // With a count of 20, a new table becomes 21 and the setting is stored as "21" in the same
        // unit as the order, so a later refusal undoes both.
        AlteraRegistro(QStringLiteral("CONFIG"), QStringLiteral("CONTEUDO"), QString::number(numero),
            Condicao(QStringLiteral(" where SECAO_CAMPO = ? and FILIAL = ?"), { kConfigNumeroMesas, filial }),
            transacao);
    } else {
        bool ok = false;
        numero = pedida.trimmed().toInt(&ok);
        // The limit for a typed number is kMaximoMesas, not the configured count, and typing a
        // number leaves that count as it was.
        if (!ok || numero < 1 || numero > kMaximoMesas)
            throw ErroMesa(QStringLiteral("Mesa inválida: ") + pedida, QStringLiteral("MESA INVÁLIDA"), MsgErro);
    }
    // "5" and "05" both convert to 5 and so give the same text here, which the open check depends
    // on.
    const QString mesa = Numero_Mesa(numero);
    if (jaAberta(mesa, filial))
        throw ErroMesa(QStringLiteral("Mesa já está aberta, basta selecioná-la na grade de mesas, "),
            QStringLiteral("MESA INVÁLIDA"), MsgErro);

    MesaAbertaAgora aberta { GeraProximaChaveTab_NovoPed(), GeraProximoNumero_PedOrc(TipoPedido::Pedido, filial),
        mesa };
    // Columns and values pair by position, so an addition must go to the same place in both lists.
    // The total starts at 0; gravaTotalMesa recomputes it when lines are written.
    InsereRegisto(QStringLiteral("VEN_BASIC"),
        { QStringLiteral("CHAVE_TABELA"), QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("MESA"),
            QStringLiteral("VENDA"), QStringLiteral("RECEBIDO"), QStringLiteral("CANCELADO"),
            QStringLiteral("TIPO_DOC"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("CODIGO_VENDEDOR"),
            QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("HORA"), QStringLiteral("FILIAL"),
            QStringLiteral("FILIAL_ESTOQUE"), QStringLiteral("DESPACHADO"), QStringLiteral("ENTREGADOR"),
            QStringLiteral("TURNO"), QStringLiteral("ANDA_OS"), QStringLiteral("LOCAL_OS"),
            QStringLiteral("VR_TOTAL_LIQUIDO"), QStringLiteral("JA_BAIXOU_ESTOQ_CONTROLE_MESA") },
        { aberta.chave, aberta.numero, mesa, QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N"),
            QStringLiteral("PED"), plataforma::hoje(), garcon, 1, DataHora_Servidor().time(), filial, filial,
            QStringLiteral("N"), QStringLiteral("1"), Turno_Aberto().left(5), menorAndamento(), QStringLiteral("I"), 0,
            QStringLiteral("N") },
        transacao);
    InsereRegisto(QStringLiteral("VEN_ORCA"),
        { QStringLiteral("CHAVE_TABELA"), QStringLiteral("CLIENTE"), QStringLiteral("NOME_FANTASIA") },
        { aberta.chave, QStringLiteral("CONSUMIDOR"), QStringLiteral("CONSUMIDOR") }, transacao);
    return aberta;
}
} // namespace

std::optional<MesaAbertaAgora> Abre_Mesa(const PedidoAberturaMesa& pedido, int filial)
{
    const QString codigo = pedido.garcon.trimmed();
    if (codigo.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int garcon = codigo.toInt(&ok);
    // A code is accepted when it is a number and its FUNCIONA row has a name. The lookup uses the
    // converted number, so "007" is searched as "7".
    if (!ok
        || MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(garcon), QStringLiteral("NOME"))
               .trimmed()
               .isEmpty())
        throw ErroMesa(QStringLiteral("Garçon inválido ou não cadastrado.|MSG-01082017203622 "),
            QStringLiteral("ERRO GARÇON"), MsgErro);
    if (pedido.mesa.trimmed().isEmpty())
        return std::nullopt;

    // The opening's settings (shifts, the script log's switch) read once, together.
    const Config_Fixada configFixada;
    // Filled inside the unit and overwritten if the work runs again; a failure leaves by
    // exception, so a value is returned only after the commit.
    std::optional<MesaAbertaAgora> aberta;
    Em_Unidade_Disputada([&](TDescTransacao& t) { aberta = abrir(pedido.mesa, garcon, filial, t); },
        QStringLiteral("Outra estação está abrindo uma mesa.|Nada foi gravado; tente novamente."));
    return aberta;
}

} // namespace pellurix
