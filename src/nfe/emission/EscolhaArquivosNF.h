#pragma once

#include <QString>
#include <functional>

// The file dialogs and the "open with the system's program" of the NF-e flows after emission (picking an
// NF-e or a letter's XML, opening a PDF). The windows register the real ones at start; without them no file
// can be chosen and nothing is opened. Tests install their own.
namespace pellurix::nfe {

struct PedidoArquivoNF {
    QString titulo;
    QString extensao; // "*-nfe.XML"
    QString filtro; // "Arquivos NFE (*-nfe.XML)|*-nfe.XML|..." as the program describes it
    QString pasta; // as the program names it
    QString nomeProposto;
};
// The chosen file (path of this machine); empty when cancelled.
using SeletorArquivoNF = std::function<QString(const PedidoArquivoNF&)>;
void definirSeletorArquivoNF(SeletorArquivoNF seletor);
QString Escolhe_Arquivo_NF(const PedidoArquivoNF& pedido);

using AbridorArquivoNF = std::function<void(const QString& caminho)>;
void definirAbridorArquivoNF(AbridorArquivoNF abridor);
void Abre_Arquivo_NF(const QString& caminho);

// The text of an XML file chosen by the user; empty when it cannot be read or declares a DTD (no document
// of the tax authority has one: such a file is refused rather than read).
QString Le_XML_Escolhido(const QString& caminho);

// A waiting pause that keeps the windows alive (the consultation's pause between attempts); tests make it
// instant.
void definirEsperaNF(std::function<void(int milissegundos)> espera);
void Espera_NF(int milissegundos);

// The 44 digits of an access key; empty for any other text.
QString Chave_Acesso_Valida(const QString& texto);

} // namespace pellurix::nfe
