/*
 * Sends one e-mail through a window object and tells the user how it went. The window comes from
 * the registered factory, or is JanelaOculta, which shows nothing and passes itself as the viewer
 * to the sending functions. Envia_Pela_Janela and Envia_Pela_Conta share the same path: check the
 * connection, read the account, build the MIME text, then send it while the viewer gets the status
 * lines. They differ in the sender name, the priority and the boxes they open. Failures found on
 * that path end in a box and a false answer.
 */
#include "email/EnvioEmail.h"

#include "email/AnexosEmail.h"
#include "email/ContaEmail.h"
#include "email/Mime.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/RotinasSistema.h"

#include <optional>

namespace pellurix::email {

namespace {
// The static lives inside the function, so it is built on first use and a window may be registered
// during program start-up, whatever the order of the files. It is returned by reference because
// definirJanelaEnvioEmail assigns to it.
std::function<std::unique_ptr<JanelaEnvioEmail>()>& fabricaJanela()
{
    static std::function<std::unique_ptr<JanelaEnvioEmail>()> criar;
    return criar;
}

// The window unseen: the sends of a program without a screen, or with the window not registered.
class JanelaOculta : public JanelaEnvioEmail {
public:
    void Mostra_Envio(const QString&, const QString&, const QString&, const QString&) override { }
    void Mostra_Status(const QString&) override { }
    void Exibe() override { }
    // Passing itself as the viewer sends the status calls to the empty methods above, so the
    // sending code needs no test for a screen.
    bool Envia_Email_Pela_Janela(const PedidoEnvioEmail& pedido) override { return Envia_Pela_Janela(pedido, *this); }
    bool Envia_Email_Conta(const PedidoEnvioEmail& pedido, const QString& mostrarEnviado) override
    {
        return Envia_Pela_Conta(pedido, mostrarEnviado, *this);
    }
};

std::unique_ptr<JanelaEnvioEmail> criarJanela()
{
    // The first test is needed because calling an empty std::function throws. A factory that
    // answers null also falls through to the hidden window, so the callers can use the result
    // without a null test.
    if (fabricaJanela())
        if (std::unique_ptr<JanelaEnvioEmail> janela = fabricaJanela()())
            return janela;
    return std::make_unique<JanelaOculta>();
}

// The box's line break for the transport's.
QString paraCaixa(const QString& texto)
{
    QString t = texto;
    // The pair "\r\n" goes first; replacing "\n" alone would leave a "\r" before each bar. "550
    // no\r\nuser" becomes "550 no|user".
    return t.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(QLatin1Char('\n'), QLatin1Char('|'));
}

// The message in its form for the wire; a failure here (a missing attachment, a line break in a header)
// comes back as text, before any connection.
std::optional<QByteArray> montar(
    const PedidoEnvioEmail& pedido, const ContaEnvio& conta, const QString& nome, bool prioridadeAlta, QString& erro)
{
    // Only Erro becomes text in the erro parameter; any other exception goes on to the caller.
    // erro is written only together with an empty result.
    try {
        MensagemEmail m;
        m.remetente = conta.remetente;
        m.nomeRemetente = nome;
        m.destinatarios = Divide_Destinatarios(pedido.destinatarios);
        m.assunto = pedido.assunto;
        m.corpo = pedido.corpo;
        m.prioridadeAlta = prioridadeAlta;
        m.anexos = Le_Anexos(Lista_Anexos(pedido.anexos));
        return Gera_Mime(m, plataforma::agora());
    } catch (const Erro& e) {
        erro = e.mensagem();
        return std::nullopt;
    }
}

ResultadoSmtp enviar(
    const ContaEnvio& conta, const PedidoEnvioEmail& pedido, const QByteArray& bruto, VisorEnvioEmail& visor)
{
    // The recipients are split by the same function as in montar, so the envelope and the message
    // carry the same list. The lambda holds the viewer by reference, so the viewer must outlive
    // the send.
    return Envia_Smtp(conta.conexao, conta.remetente, Divide_Destinatarios(pedido.destinatarios), bruto,
        [&visor](const QString& linha) { visor.Mostra_Status(linha); });
}

const QString kTituloJanela = QStringLiteral("Enviar email");
const QString kTituloConta = QStringLiteral("ENVIAR EMAIL");
} // namespace

bool Envia_Pela_Janela(const PedidoEnvioEmail& pedido, VisorEnvioEmail& visor)
{
    if (!Internet_Conectada(true))
        return false;
    const ContaEnvio conta = Le_Conta_Envio(pedido.conta);
    // Checked before the viewer is filled or the message built, so a missing server is told with
    // the menu path to fix it and not as a failed connection.
    if (conta.conexao.host.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Endereço do servidor SMTP deve ser configurado.|Entre no menu ferramentas > "
                                "configurar sistema > Empresa|em seguida preencha o campo Endereço SMTP."),
            kTituloConta, MsgErro);
        return false;
    }
    visor.Mostra_Envio(pedido.destinatarios, pedido.assunto, pedido.anexos, pedido.corpo);
    QString erro;
    // The sender's address also serves as the display name here, and the priority is normal;
    // Envia_Pela_Conta passes an empty name and high priority.
    const std::optional<QByteArray> bruto = montar(pedido, conta, conta.remetente, false, erro);
    if (!bruto) {
        ExibeMsg(QStringLiteral("Não foi possível enviar o email.||") + paraCaixa(erro), kTituloJanela, MsgErro);
        return false;
    }
    const ResultadoSmtp resultado = enviar(conta, pedido, *bruto, visor);
    if (resultado.enviado)
        return true;
    // A failure while connecting points at the account's settings, so this box names the sender
    // and the server. The later stages show only the reason.
    if (resultado.etapa == EtapaSmtp::Conexao)
        ExibeMsg(QStringLiteral("Não foi possível conectar-se ao servidor SMTP.|Email da empresa: ") + conta.remetente
                + QStringLiteral(".|Servidor SMTP...: ") + conta.conexao.host + QStringLiteral(".||")
                + paraCaixa(resultado.erro),
            kTituloJanela, MsgErro);
    else
        ExibeMsg(
            QStringLiteral("Não foi possível enviar o email.||") + paraCaixa(resultado.erro), kTituloJanela, MsgErro);
    return false;
}

bool Envia_Pela_Conta(const PedidoEnvioEmail& pedido, const QString& mostrarEnviado, VisorEnvioEmail& visor)
{
    if (!Internet_Conectada(true))
        return false;
    // Declared outside the block because the error box below still needs the account's host, user
    // and port.
    ContaEnvio conta;
    QString erro;
    bool enviado = false;
    {
        // The block ends the cursor object's life before a result box opens, so the busy cursor
        // covers only the reading, building and sending.
        const CursorOcupado cursor;
        visor.Mostra_Envio(pedido.destinatarios, pedido.assunto, pedido.anexos, pedido.corpo);
        conta = Le_Conta_Envio(pedido.conta);
        // When the message cannot be built, enviado stays false and erro keeps the reason, so this
        // case and a refused send share the same box.
        if (const std::optional<QByteArray> bruto = montar(pedido, conta, QString(), true, erro)) {
            const ResultadoSmtp resultado = enviar(conta, pedido, *bruto, visor);
            enviado = resultado.enviado;
            erro = resultado.erro;
        }
    }
    if (enviado) {
        // Only the exact text "S" opens the confirmation; with any other value a successful send
        // is silent and still answers true.
        if (mostrarEnviado == QLatin1String("S"))
            ExibeMsg(QStringLiteral("E-Mail enviado para ") + pedido.destinatarios
                    + QStringLiteral("|O e-mail pode demorar até 15 minutos para chegar. |Peça ao destinatário do "
                                     "e-mail, para verificar também a caixa de lixo eletrônico(SPAM)."),
                kTituloConta, MsgInformacao);
        return true;
    }
    ExibeMsg(QStringLiteral("Erro ao tentar enviar o email para o(s) DESTINATÁRIO(S): MSG-11032018174225|-Conta  : ")
            + pedido.destinatarios + QStringLiteral("|-Host   : ") + conta.conexao.host + QStringLiteral("|-Usuário: ")
            + conta.conexao.usuario + QStringLiteral("|-Porta  : ") + QString::number(conta.conexao.porta)
            + QStringLiteral("||Você pode estar sem internet ou houve algum problema com a conta de email do "
                             "destinatário.||")
            + paraCaixa(erro),
        kTituloConta, MsgErro);
    return false;
}

void definirJanelaEnvioEmail(std::function<std::unique_ptr<JanelaEnvioEmail>()> criar)
{
    // Replaces the earlier factory for the windows created from now on; an empty function brings
    // back the hidden window.
    fabricaJanela() = std::move(criar);
}

bool Envia_Email(const QString& destinatarios, const QString& corpo, const QString& assunto, const QString& anexos,
    const QString& conta, const QString& mostrarEnviado, const QString& mostrarJanela)
{
    const std::unique_ptr<JanelaEnvioEmail> janela = criarJanela();
    if (mostrarJanela == QLatin1String("S"))
        janela->Exibe();
    // The fields are filled by position: recipients, body, subject, attachments, account. All five
    // are texts, so a swapped pair would still compile. Mostra_Envio takes the body last, so the
    // two orders must not be mixed up.
    return janela->Envia_Email_Conta(PedidoEnvioEmail { destinatarios, corpo, assunto, anexos, conta }, mostrarEnviado);
}

bool Envia_Email_Pela_Conta(const QString& destinatarios, const QString& corpo, const QString& assunto,
    const QString& anexo, const QString& conta)
{
    // Covers creating and showing the window as well as the send: a std::exception from any of
    // them becomes a plain false, with no box from here. Envia_Email has no such guard and lets
    // exceptions through.
    try {
        const std::unique_ptr<JanelaEnvioEmail> janela = criarJanela();
        janela->Exibe();
        return janela->Envia_Email_Pela_Janela(PedidoEnvioEmail { destinatarios, corpo, assunto, anexo, conta });
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix::email
