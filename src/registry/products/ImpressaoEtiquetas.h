#pragma once

#include "registry/products/LayoutsEtiqueta.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// Barcode label printing: the rows of the label screen (one printed strip each, up to three columns), their
// checks and filling, the routing to a fixed layout or a template, and where the label file then goes.
namespace pellurix {

struct LinhaEtiqueta {
    std::array<QString, 3> codigo; // upper case
    std::array<QString, 3> nome;
    std::array<QString, 3> barras;
    std::array<Decimal, 3> preco;

    bool semCodigos() const;
    CodigosEtiqueta codigos() const;
};

// The label models ("01 - 3 Carreiras, ...") and printers ("01 - Zebra TLP2844") of the screen's lists.
const QStringList& Modelos_Etiqueta_Lista();
const QStringList& Impressoras_Etiqueta_Lista();
// "01" -> "TLP2844", "02" -> "GC420T", "03" -> "ZD220T"; empty for another code.
QString Impressora_Etiqueta(const QString& codigo);

enum class RotaEtiqueta { LayoutFixo, Modelo };
// The ZD220T with any model and the GC420T with models 03, 07 and 08 print from a template.
RotaEtiqueta Rota_Etiqueta(const QString& modelo, const QString& impressora);

// AtualizaNomeProduto: the column's code upper-cased, its name, price and barcode read again.
void Atualiza_Nome_Produto(LinhaEtiqueta& linha, int coluna);
// ValidaCodigoBarras: false, after the message, when the product has no barcode (or is not registered).
bool Valida_Codigo_Barras(const QString& codigo);

// The screen's choices for a generation.
struct PedidoEtiquetas {
    QString modelo; // "01".."08"; empty when none was chosen
    QString codigoImpressora; // "01".."03"; empty when none was chosen
    QString textoModelo; // the list entries, for the remote copy's name
    QString textoImpressora;
    bool imprimePreco = true;
    int quantidade = 1; // "Qtde": copies "Imprimir" sends
};

// "Gerar Etiquet.": checks the rows (removing an empty last one, filling empty columns), writes the label
// file and answers it; empty when nothing is to be printed. Every message goes through the shared box.
QString Gera_Etiquetas(QList<LinhaEtiqueta>& linhas, const PedidoEtiquetas& pedido);

// The template-path file name: "Dados" + "Etiq_ZD220_"/"Etiq_GC420_" + model + "_" + user part + "_" + time.
QString Arquivo_Modelo_Etiqueta(const QString& modelo, const QString& impressora);
// The first ten characters of the logged user's name without blanks, reduced to safe characters.
QString Parte_Usuario_Etiqueta();

// Where "Imprimir" sends the file: a printer queue (raw), a device, or "host:port" (a network label
// printer's raw port).
struct DestinoEtiqueta {
    enum class Tipo { Fila, Dispositivo, Rede };
    Tipo tipo = Tipo::Fila;
    QString nome; // queue or device
    QString host;
    quint16 porta = 0;
};
DestinoEtiqueta Destino_Impressao_Etiqueta(const QString& caminho);
// The workstation's label printer (local INI, section "Etiquetas", "Caminho_Impressora"), else "etiqueta".
QString Caminho_Impressora_Etiqueta_Padrao();

// "Imprimir": the file sent `quantidade` times; failures told. True when every copy went.
bool Imprime_Etiquetas(const QString& arquivoAtual, const QString& caminho, const PedidoEtiquetas& pedido);
// "Abrir Arquivo": the file opened by the system's program for text files.
bool Abre_Arquivo_Etiquetas(const QString& arquivoAtual, const PedidoEtiquetas& pedido);
// The checks every use of the current file makes first (titled by the operation).
bool Verifica_Arquivo_Etiquetas(const QString& arquivoAtual, const QString& titulo);

// Remote installation: the copy in "Etiquetas" (named by the model, printer and "Qtde") and its upload.
QString Nome_Copia_Remota_Etiqueta(const QString& textoModelo, const QString& textoImpressora, int quantidade);
void Envia_Etiquetas_Remoto(const QString& arquivo, const PedidoEtiquetas& pedido, const Decimal& valor);

// Closing: this user's template files and the TLP2844 layout files in "Dados" are deleted.
void Apaga_Arquivos_Etiquetas();

} // namespace pellurix
