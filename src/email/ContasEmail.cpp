/*
 * Loads, checks and saves the sender accounts edited on the configuration screen, for the logged
 * branch or for all branches at once. An account is either wholly blank or wholly filled in before
 * it is saved. The stored password is not loaded into the screen data, which holds just a flag
 * that one exists, so an empty password field normally means "unchanged". Saving one branch
 * compares each value with the stored one and skips equal ones, while the all-branches path
 * updates the rows directly in one unit of work.
 */
#include "email/ContasEmail.h"

#include "email/ContaEmail.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Cifra.h"
#include "shared/seguranca/Senhas.h"

#include <optional>

namespace pellurix::email {

namespace {
const QString kConfig = QStringLiteral("CONFIG");
const QString kSecaoCampo = QStringLiteral("SECAO_CAMPO");

QString semBrancos(const QString& texto)
{
    // Removes inner spaces as well as outer ones, but not tabs or other white space.
    QString t = texto;
    return t.remove(QLatin1Char(' '));
}

bool linhaExiste(const QString& chave)
{
    // Asks for CHAVE_CONFIG rather than the content, because a row with empty content and a
    // missing row would otherwise look alike.
    return !semBrancos(MostraCampo_Txt(kConfig, kSecaoCampo, chave.toUpper(), QStringLiteral("CHAVE_CONFIG"),
                           Condicao(QStringLiteral(" AND FILIAL = ?"), { sessao().iCodigoFilial })))
                .isEmpty();
}

QString numero(int conta)
{
    return QString::number(conta);
}

// The value the password key gets, or nothing when it stays as stored.
std::optional<QString> senhaAGravar(const ContaEmail& dados)
{
    // A typed password wins. With none typed, a blank account gets an empty one, which clears the
    // stored password, and a filled account gives nullopt, which leaves it alone.
    if (!dados.senha.isEmpty())
        return dados.senha;
    if (Conta_Vazia(dados))
        return QString();
    return std::nullopt;
}
} // namespace

bool Conta_Vazia(const ContaEmail& c)
{
    // The password and the TLS switch are left out, so an account with just those set still counts
    // as blank.
    for (const QString* campo : { &c.endereco, &c.nomeExibicao, &c.host, &c.usuario, &c.porta }) {
        if (!semBrancos(*campo).isEmpty())
            return false;
    }
    return true;
}

bool Conta_Preenchida(const ContaEmail& c)
{
    // Blank is accepted because that is how an account is left unused or cleared. Otherwise one
    // missing field of the five is enough to refuse it: a host without a port fails.
    if (Conta_Vazia(c))
        return true;
    for (const QString* campo : { &c.endereco, &c.nomeExibicao, &c.host, &c.usuario, &c.porta }) {
        if (semBrancos(*campo).isEmpty())
            return false;
    }
    return true;
}

ContaEmail Carrega_Conta(const QString& conta)
{
    ContaEmail c;
    const auto ler = [&conta](const QString& chave) { return Conteudo_Armazenado(Chave_Conta(chave, conta)); };
    c.endereco = ler(kChaveEmailEmpresa);
    c.nomeExibicao = ler(kChaveNomeExibicao);
    c.host = ler(kChaveSmtpHost);
    c.usuario = ler(kChaveSmtpUsuario);
    // Keeps just whether a password is stored, so the secret itself does not reach the screen
    // data.
    c.senhaGuardada = !ler(kChaveSmtpSenha).isEmpty();
    c.porta = semBrancos(ler(kChaveSmtpPorta));
    c.tls = Tls_Ligado(ler(kChaveSmtpTls));
    return c;
}

ContasEmail Carrega_Contas()
{
    ContasEmail contas;
    // Accounts count from 1 and the array from 0: account 3 sits at index 2.
    for (int n = 1; n <= kContasEmail; ++n)
        contas[size_t(n - 1)] = Carrega_Conta(numero(n));
    return contas;
}

bool Grava_Chave(const QString& chave, const QString& valor)
{
    // Both tests are needed: a missing row reads as empty, so comparing alone would skip creating
    // the row for an empty value. False here means nothing had to be written.
    if (linhaExiste(chave) && Conteudo_Armazenado(chave) == valor)
        return false;
    return ConfigGrava_Tela(chave, valor, QStringLiteral("N"));
}

void Grava_Conta(const QString& conta, const ContaEmail& d)
{
    const auto chave = [&conta](const QString& base) { return Chave_Conta(base, conta); };
    Grava_Chave(chave(kChaveEmailEmpresa), d.endereco);
    Grava_Chave(chave(kChaveNomeExibicao), d.nomeExibicao);
    Grava_Chave(chave(kChaveSmtpHost), d.host);
    Grava_Chave(chave(kChaveSmtpUsuario), d.usuario);
    // Stored encrypted by the writer, so the stored text never equals the password: compared in plain.
    if (const std::optional<QString> senha = senhaAGravar(d)) {
        const QString chaveSenha = chave(kChaveSmtpSenha);
        QString guardada;
        Senha_Decodificada(Conteudo_Armazenado(chaveSenha), guardada);
        // An unchanged password is not written again, but a missing row is still created.
        if (!linhaExiste(chaveSenha) || guardada != *senha)
            ConfigGrava_Tela(chaveSenha, *senha, QStringLiteral("N"));
    }
    Grava_Chave(chave(kChaveSmtpPorta), d.porta);
    Grava_Chave(chave(kChaveSmtpTls), d.tls ? QStringLiteral("1") : QStringLiteral("0"));
}

QString Titulo_Conta(int conta)
{
    return QStringLiteral("CONFIGURAÇÃO DO EMAIL ") + numero(conta);
}

int Grava_Contas(const ContasEmail& contas, const std::function<void(int)>& antesDoAviso)
{
    for (int n = 1; n <= kContasEmail; ++n) {
        const ContaEmail& c = contas[size_t(n - 1)];
        // Accounts are checked and saved one at a time, so when account 3 is incomplete, 1 and 2
        // are already saved and 4 and 5 are not looked at. The number returned tells the caller
        // where it stopped, and 0 means all were saved.
        if (!Conta_Preenchida(c)) {
            // The callback runs before the message, for account 3 onwards, and may be empty.
            if (n >= 3 && antesDoAviso)
                antesDoAviso(n);
            ExibeMsg(QStringLiteral("Preenchimento das informações incompleto!"), Titulo_Conta(n), MsgInformacao);
            return n;
        }
        Grava_Conta(numero(n), c);
    }
    return 0;
}

bool Grava_Conta_Todas_Filiais(const QString& conta, const ContaEmail& d)
{
    const int n = conta.trimmed().toInt();
    const QString titulo = Titulo_Conta(n);
    // The user confirms first, and completeness is checked afterwards, so a refusal shows no
    // further message.
    if (ExibeMsg(QStringLiteral("Confirma gravar os dados do Email ") + conta.trimmed()
                + QStringLiteral(" para todas Filiais ?"),
            titulo, MsgPergunta)
        != RespSim)
        return false;
    if (!Conta_Preenchida(d)) {
        ExibeMsg(QStringLiteral("Preenchimento das informações incompleto!"), titulo, MsgInformacao);
        return false;
    }
    // A password nobody retyped goes as this branch stores it; a typed one encrypted, as the writer would.
    const std::optional<QString> senha = senhaAGravar(d);
    // Three cases: nothing to change copies the stored text, a cleared account writes empty text,
    // and a typed password is encrypted here because these updates do not go through
    // ConfigGrava_Tela.
    const QString senhaArmazenada = !senha ? Conteudo_Armazenado(Chave_Conta(kChaveSmtpSenha, conta))
        : senha->isEmpty()                 ? QString()
                                           : Cifra_Segredo(*senha);
    const std::pair<const QString&, QString> valores[] = {
        { kChaveEmailEmpresa, d.endereco },
        { kChaveNomeExibicao, d.nomeExibicao },
        { kChaveSmtpHost, d.host },
        { kChaveSmtpUsuario, d.usuario },
        { kChaveSmtpSenha, senhaArmazenada },
        { kChaveSmtpPorta, d.porta },
        { kChaveSmtpTls, d.tls ? QStringLiteral("1") : QStringLiteral("0") },
    };
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("TF_Config_Emails"));
        // Every branch at once; a branch without the row keeps lacking it.
        for (const auto& [chave, valor] : valores)
            AlteraRegistro(kConfig, QStringLiteral("CONTEUDO"), valor,
                Condicao(QStringLiteral(" where SECAO_CAMPO = ?"), { Chave_Conta(chave, conta).toUpper() }), unidade);
        // Reached after all seven keys are updated, so an exception in any of them skips the
        // commit.
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        // This abort ends without a message, unlike the other exceptions.
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Gravado com sucesso o email ") + conta.trimmed() + QStringLiteral(" para todas filiais"),
        titulo, MsgInformacao);
    return true;
}

ItensContasEmail Itens_Contas_Email()
{
    ItensContasEmail r;
    for (int n = 1; n <= kContasEmail; ++n) {
        const QString nome = Conteudo_Armazenado(Chave_Conta(kChaveSmtpUsuario, numero(n)));
        // Accounts 1 and 2 are listed even without a user name. Later ones need one, so positions
        // can skip numbers: with 3 unused, account 4 is at index 2, and its number has to be read
        // from the item text.
        if (n <= 2 || !nome.isEmpty())
            r.itens << numero(n) + QStringLiteral(" - ") + nome;
    }
    const QString ultimo = Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), QStringLiteral("ULTIMO_EMAIL"));
    // The saved text must equal a whole item, "2 - name". If it is not found, indexOf gives -1 and
    // the first item is selected.
    r.selecionado = std::max(0, int(r.itens.indexOf(ultimo)));
    return r;
}

void Limpa_Conta_Email(const QString& conta)
{
    // Empties the values of all seven keys, password included, without comparing them first.
    for (const QString& chave : Chaves_Conta_Email())
        ConfigGrava(Chave_Conta(chave, conta), QString(), QStringLiteral("N"));
}

void Restaura_Contas_Email_Padrao(bool) { }

} // namespace pellurix::email
