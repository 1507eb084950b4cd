#include "shared/ui/ExibeMsg.h"

#include <QApplication>
#include <QMessageBox>

namespace pellurix {

namespace {
// Stand-in until the program installs its own box: a plain Qt dialog, or stderr without a GUI.
class ApresentadorBasico : public ApresentadorMensagens {
public:
    int exibir(const PedidoMensagem& p) override
    {
        QString texto = p.texto;
        texto.replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qWarning("%s: %s", qPrintable(p.titulo), qPrintable(texto));
            return p.tipo == MsgPergunta || p.tipo >= MsgBotoesTexto ? RespCancelado : RespOK;
        }
        if (p.tipo == MsgPergunta || p.tipo >= MsgBotoesTexto) {
            const auto r = QMessageBox::question(nullptr, p.titulo, texto);
            return r == QMessageBox::Yes ? RespSim : RespNao;
        }
        QMessageBox::warning(nullptr, p.titulo, texto);
        return RespOK;
    }
    void exibirSimples(const QString& texto) override
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMessageBox::information(nullptr, QCoreApplication::applicationName(), texto);
        else
            qWarning("%s", qPrintable(texto));
    }
};

std::unique_ptr<ApresentadorMensagens>& apresentadorAtual()
{
    static std::unique_ptr<ApresentadorMensagens> atual = std::make_unique<ApresentadorBasico>();
    return atual;
}
} // namespace

void definirApresentadorMensagens(std::unique_ptr<ApresentadorMensagens> apresentador)
{
    apresentadorAtual() = apresentador ? std::move(apresentador) : std::make_unique<ApresentadorBasico>();
}

ApresentadorMensagens& apresentadorMensagens() { return *apresentadorAtual(); }

int ExibeMsg(const QString& Texto, const QString& Titulo, int Tipo, int TamanhoFonte, const QString& Botao0,
             const QString& Botao1, const QString& Botao2, const QString& Botao3, const QString& NomeFonte,
             const QString& Detalhes)
{
    return apresentadorMensagens().exibir(
        PedidoMensagem{Texto, Titulo, Tipo, TamanhoFonte, Botao0, Botao1, Botao2, Botao3, NomeFonte, Detalhes});
}

void ShowMessage(const QString& texto) { apresentadorMensagens().exibirSimples(texto); }

} // namespace pellurix
