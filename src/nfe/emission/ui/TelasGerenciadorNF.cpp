/*
 * Connects the emission code, which knows only function hooks, to real windows: file picker, file
 * opener, wait and manager screen. registrarTelasGerenciadorNF installs these hooks and also hands
 * one screen opener to the caller's registrar. Nothing is shown at that moment; the windows are
 * created when a hook is called, with whatever window is active then as parent.
 */
#include "nfe/emission/ui/TelasGerenciadorNF.h"

#include "nfe/emission/EscolhaArquivosNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/ui/TF_Cons_VenNF.h"
#include "nfe/emission/ui/TF_NF999_CCe_Aviso.h"
#include "nfe/emission/ui/TF_NF999_Inutiliza_Nr_NF.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "platform/Caminhos.h"
#include "shared/seguranca/Acesso.h"
#include "shared/ui/Espera.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

namespace pellurix {

namespace {

// "Arquivos NFE (*-nfe.XML)|*-nfe.XML|..." as the program describes it, in Qt's "Arquivos NFE (*-nfe.XML);;...".
QString filtroQt(const QString& filtro)
{
    // The parts alternate between description and mask, and only descriptions are kept, since Qt
    // reads the mask from their parentheses. A last description without a mask is dropped.
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (int i = 0; i + 1 < partes.size(); i += 2)
        saida << partes[i];
    return saida.join(QStringLiteral(";;"));
}

} // namespace

void registrarTelasGerenciadorNF(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    nfe::definirSeletorArquivoNF([](const nfe::PedidoArquivoNF& p) {
        QString inicio = plataforma::caminhoLocal(p.pasta);
        if (!p.nomeProposto.isEmpty())
            inicio = QDir(inicio).filePath(p.nomeProposto);
        // A cancelled dialog gives an empty string, which callers receive as the choice.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), p.titulo, inicio, filtroQt(p.filtro));
    });
    nfe::definirAbridorArquivoNF([](const QString& caminho) { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); });
    nfe::definirEsperaNF([](int ms) { Espera_Processando(quint32(ms)); });
    nfe::definirAberturaGerenciadorNF(&Abre_Gerenciador_NF);
    // The order consultation's "Inutilizar Nr" for an NF-e of the logged branch.
    acoesFiscaisConsulta().inutilizarNFe = [](int numero, int chave, const QString& origem) {
        // A number of zero or less opens the screen with the field blank.
        TF_NF999_Inutiliza_Nr_NF tela({ origem, chave, numero > 0 ? QString::number(numero) : QString() },
            QApplication::activeWindow());
        tela.exec();
    };
    registrar(QStringLiteral("TF_NF999_CCe_Aviso"), [] {
        // Access is checked on each opening, not once at registration.
        if (!Verifica_Acesso(QStringLiteral("NFE_CCE"), true))
            return;
        TF_NF999_CCe_Aviso aviso(QApplication::activeWindow());
        aviso.exec();
    });
}

QString Abre_Gerenciador_NF()
{
    return TF_Cons_VenNF::Abre_Gerenciador_NF(QApplication::activeWindow());
}

} // namespace pellurix
