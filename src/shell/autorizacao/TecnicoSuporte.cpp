/*
 * Guards operations reserved to support by a question and a password. Autoriza_Acesso_Tecnico
 * chooses the check from the operation text: a tagged operation goes to Confere_Segredo_Instalacao
 * and its stored hash, others must identify user 1 or -2. In both cases the password is put in
 * upper case first.
 */
#include "shell/autorizacao/TecnicoSuporte.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/ConfirmacaoAutorizacao.h"
#include "shared/seguranca/Senhas.h"

namespace pellurix {

namespace {
const QString kMarcaMestre = QStringLiteral("#USER_QUORVANE#");
} // namespace

bool Confere_Segredo_Instalacao(const QString& chave, const QString& texto)
{
    // Empty text is refused before the configuration is read.
    if (texto.isEmpty())
        return false;
    const QString hash
        = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, QStringLiteral("1"), false).trimmed();
    // The stored value must have the form of a hash before it is compared, so a missing key or
    // plain text under it matches nothing, even when the typed text is identical.
    return E_Hash_Senha(hash) && Confere_Hash_Senha(texto, hash);
}

bool Autoriza_Acesso_Tecnico(const QString& operacao)
{
    QString texto = operacao;
    // The tag is tested before it is removed, since the texts shown to the user are built from
    // what remains.
    const bool mestre = texto.contains(kMarcaMestre);
    texto.remove(kMarcaMestre);
    const QString emMaiusculas = texto.toUpper();

    const int resposta = ExibeMsg(QStringLiteral("Desculpe, como o acesso:|\"") + emMaiusculas + QStringLiteral("\"|")
            + QStringLiteral("é usado muito raramente somente em momentos extremos, entao por ")
            + QStringLiteral("medida de segurança para sua empresa, definimos este acesso como restrito ")
            + QStringLiteral("aos Técnicos de suporte da SoftWareHouse ou Revenda deste sistema. ||")
            + QStringLiteral("Voce é um técnico de suporte ? (Se sim, será solicitado uma senha para ")
            + QStringLiteral("prosseguir)#*DEFAULT=SIM*#"),
        QStringLiteral("ACESSO RESTRITO AOS TÉCNICOS DE SUPORTE"), MsgPergunta);
    if (resposta != RespSim)
        return false;

    QString senha;
    Exibe_DialogoBox(QStringLiteral("Autorizaçao para ") + emMaiusculas,
        QStringLiteral("Entre com senha de Técnico de suporte(Cod 1) ou da Revenda(Cod -2)"), QString(), 20,
        QStringLiteral("SENHA"), false, false, QString(), senha);
    // A cancelled box counts as an empty password, which both branches below refuse.
    if (estadoInterface().bDialogoCancelado)
        senha.clear();
    // The letter case typed is lost here, so the master hash matches only if it was made from
    // upper-case text.
    senha = senha.toUpper();

    bool aceita = false;
    // The branches exclude each other: the password of user 1 or -2 doesn't open a tagged
    // operation by way of the user lookup.
    if (mestre) {
        aceita = Confere_Segredo_Instalacao(QString::fromLatin1(kChaveSenhaMestreSuporte), senha);
    } else if (!senha.isEmpty()) {
        const std::optional<int> usuario = Localiza_Usuario_Por_Senha(senha);
        if (usuario && (*usuario == 1 || *usuario == -2)) {
            // The technician's status and password are read now: disabled, or still the one the installation gave,
            // they open nothing (each refusal tells its own reason).
            if (Usuario_Desativado(*usuario))
                return false;
            if (Senha_A_Trocar(*usuario, senha)) {
                recusaSenhaATrocar();
                return false;
            }
            aceita = true;
        }
    }
    if (aceita)
        return true;
    // Reached by a wrong or empty password. The two refusals above return earlier, so this general
    // text doesn't follow their own reason.
    ExibeMsg(QStringLiteral("Senha informada nao é do usuário técnico de suporte(código 1 ou código -2). ||Desculpe! "
                            "Acesso negado"),
        QStringLiteral("ERRO! NA AUTORIZAÇAO PARA : ") + texto, MsgErro);
    return false;
}

} // namespace pellurix
