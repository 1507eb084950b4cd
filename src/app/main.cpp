#include "app/Instalacao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/ui/ExibeMsg.h"
#include "shell/ProgramaPrincipal.h"
#include "shell/TF_Recon.h"
#include "shell/TF_Menu_Pellurix.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellurix"));
    QApplication::setApplicationVersion(QStringLiteral(PELLURIX_VERSAO));
    using namespace pellurix;
    reiniciarSessao();
    sessao().sVersaoSistema = Texto_Versao(QApplication::applicationVersion());

    try {
        const QString aviso = Prepara_Instalacao(QStringLiteral(PELLURIX_BANCO_MODELO));
        if (!aviso.isEmpty())
            QTextStream(stdout) << aviso << Qt::endl;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("INSTALAÇÃO"), MsgErro);
        return 1;
    }

    TF_DadosCad dados;
    TF_Recon recon(Servidor_Banco_Local());
    if (!Inicia_Conexao_Sistema(recon))
        return 1;

    TF_Menu_Pellurix menu;
    menu.show();
    return QApplication::exec();
}
