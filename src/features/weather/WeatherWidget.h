#pragma once

#include "features/weather/WeatherData.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TideService;
class UserDefaults;
class WeatherService;

// The weather and tides card of the home screen: the current weather of the chosen place on a
// gradient of its sky, its details, and the coming high and low waters at the chosen tide station.
// The place is changed in place on the card; the station in a picker that searches the station
// list. The card starts the weather service's refresh when it comes on screen.
class WeatherWidget : public QWidget {
    Q_OBJECT
public:
    WeatherWidget(WeatherService &weather, TideService &tides, QWidget *parent = nullptr);
    // Over the application's services.
    explicit WeatherWidget(UserDefaults &defaults, QWidget *parent = nullptr);

    // The sky behind the card: the reading's code and, for a clear sky, day (06:00–19:59) or night.
    static std::pair<QColor, QColor> cardGradient(const std::optional<WeatherData> &weather, int hour);
    // "now", "1m", "120m": whole minutes since the reading.
    static QString ageLabel(const WeatherData &weather, const QDateTime &now);
    // "Light" for force 1 and 2, … "Hurricane": the first word of the force's name.
    static QString beaufortWord(int force);
    // The station chip: the station's name before its first comma, or "Set Station".
    static QString stationChipText(const QString &stationID, const QString &stationName);

    void openLocationEditor();
    void commitLocation(const QString &text);
    // The station picker (a dialog over the card); it searches as the text changes.
    QWidget *openStationPicker();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QCoro::Task<> searchStations(QPointer<QDialog> dialog, QListWidget *list, QLabel *count, QString text);

    WeatherService &m_weather;
    TideService &m_tides;
    QVBoxLayout *m_layout = nullptr;
    bool m_editingLocation = false;
};
