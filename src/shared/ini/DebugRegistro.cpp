/*
 * Decides from one machine-registry value whether this workstation runs in debug mode, and seeds
 * that value when it is blank. The user code affects nothing but the warning box: the answer comes
 * from the registry value alone. The name shown in that box is looked up in the database and stays
 * empty when it cannot be had.
 */
#include "shared/ini/DebugRegistro.h"

#include "platform/Registro.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {
const QString kChave = QStringLiteral("\\Software\\Pellurix");
const QString kValor = QStringLiteral("DEBUGAR_PELLURIX");

// The user's name, when the database is already open (the first call of the start-up comes before it).
QString nomeUsuario(int codigo)
{
    if (!F_DadosCad() || !F_DadosCad()->conectado())
        return {};
    try {
        return MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("NOME"));
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

bool Verifica_Debug_Registro(int codigoUsuario)
{
    // An absent value and one of spaces both become empty here. The "N" written below does not
    // change valor, so that call answers false.
    const QString valor = plataforma::lerRegistroMaquina(kChave, kValor).value_or(QString()).trimmed();
    if (valor.isEmpty()) {
        QString erro;
        if (!plataforma::gravarRegistroMaquina(kChave, kValor, QStringLiteral("N"), &erro))
            ExibeMsg(erro + QStringLiteral("|Contate o suporte técnico."), QStringLiteral("LOG DEBUG"), MsgErro);
    }
    // The match is exact, so a lower-case "s" is no mark. With "S" stored, user 7 gets the box and
    // still receives true.
    if (codigoUsuario != 1 && valor == QLatin1String("S"))
        ExibeMsg(QStringLiteral(
                     "Somente o usuário técnico do pellurix tem permissao para debugar o sistema! |Usuário técnico: ")
                + nomeUsuario(codigoUsuario) + QStringLiteral(". |Entre em contato com suporte técnico."),
            QStringLiteral("LOG DEBUG"), MsgAviso);
    return valor == QLatin1String("S");
}

} // namespace pellurix
