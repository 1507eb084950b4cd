/*
 * Makes up a client's post-dated cheque from the walk's random draws and lets a settlement ask for
 * one through two callbacks. The constructor installs them: one fills and checks a cheque, the
 * other writes it. The first keeps a reference to the context, which must therefore outlive the
 * object.
 */
#include "testsupport/passeio/estradas/RegistroDeCheques.h"

#include "shared/financeiro/ChequesPreDatados.h"

namespace pellurix::passeio {

namespace {

// The banks a client's cheque is drawn on, as the bank list offers them.
const QStringList kBancos { QStringLiteral("001"), QStringLiteral("237"), QStringLiteral("422") };

} // namespace

ChequePre chequeDoCliente(ContextoPasso& c, int cliente, const Decimal& valor, const QDate& entrada)
{
    ChequePre cheque;
    cheque.codigoCliente = QString::number(cliente);
    if (const auto emitente = Emitente_Do_Cliente(cheque.codigoCliente)) {
        cheque.emitente = emitente->emitente;
        cheque.cpfCnpj = emitente->cpfCnpj;
        cheque.rgInscricao = emitente->rgInscricao;
        cheque.fone1 = emitente->fone1;
        cheque.fone2 = emitente->fone2;
    }
    // One phone is enough. Both are also blank when no issuer was found for the client, so that
    // case gets a number too.
    if (cheque.fone1.trimmed().isEmpty() && cheque.fone2.trimmed().isEmpty())
        cheque.fone1 = QStringLiteral("(61)3333-%1").arg(c.sortear(1000, 9999));
    cheque.banco = c.escolher(kBancos);
    cheque.agencia = QString::number(c.sortear(1000, 9999));
    cheque.conta = QString::number(c.sortear(10000, 99999));
    // Padded with zeros to six digits: a draw of 42 gives "000042".
    cheque.numero = QStringLiteral("%1").arg(c.sortear(1, 999999), 6, 10, QLatin1Char('0'));
    cheque.valor = valor;
    cheque.entrada = entrada;
    cheque.deposito = entrada.addDays(c.sortear(5, c.moeda(10) ? 45 : 30)); // past a month now and then: asked
    return cheque;
}

RegistroDeCheques::RegistroDeCheques(ContextoPasso& c)
{
    RegistroChequePreExterno registro;
    registro.digitar = [&c](const ChequePreDatado& preenchido) -> std::optional<ChequePreDatado> {
        if (c.moeda(3))
            return std::nullopt; // closed without saving
        ChequePre cheque = chequeDoCliente(c, preenchido.codigoCliente.toInt(), preenchido.valor, preenchido.entrada);
        // The settlement's value replaces the one chequeDoCliente took from the client's data,
        // even when it is empty.
        cheque.cpfCnpj = preenchido.cpfCnpj;
        cheque.observacao = preenchido.observacao;
        // "Salvar" on the register in its external mode: its checks, each told.
        QString campo;
        // A cheque the check turns down gives the settlement the same empty answer as a register
        // closed unsaved.
        const std::optional<ChequePre> verificado = Verifica_Cheque_Pre(cheque, campo);
        return verificado ? std::optional(Cheque_Pre_Para_Recebido(*verificado)) : std::nullopt;
    };
    registro.gravar = [](const ChequePreDatado& cheque, TDescTransacao& transacao) -> qint64 {
        // Writes inside the transaction it is handed and opens none of its own.
        return Escreve_Cheque_Pre(Cheque_Pre_Do_Recebido(cheque), transacao, cheque.chave);
    };
    registrarRegistroChequePre(std::move(registro));
}

RegistroDeCheques::~RegistroDeCheques()
{
    // Leaves an empty register, not the one that stood before, so these objects must not be
    // nested.
    registrarRegistroChequePre({});
}

} // namespace pellurix::passeio
